# Bash completion for korrimet-cli: its options, the confidence levels, and files for the
# engines and for the files the options write or read; after --baseline also the names of
# the saved baselines; after resume its options and the journals; for slurm its own
# options, and the runner's after "--".
_korrimet_cli() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local options="--help --version --command --tests --perf-token --sig-token --verify
    --no-warmup --confidence --all-pairs --cpu --concurrent --order --alternate --target-precision
    --until-clear --clear-margin --json
    --markdown --image --chart --save-baseline --baseline --no-report --no-journal
    --journal-folder"
  if [[ ${COMP_WORDS[1]} == merge ]]; then
    options="--help --confidence --all-pairs --by-position --by-node --json --markdown --chart"
  elif [[ ${COMP_WORDS[1]} == resume ]]; then
    options="--help --list --journal-folder"
  elif [[ ${COMP_WORDS[1]} == slurm ]] && ! [[ " ${COMP_WORDS[*]:0:COMP_CWORD} " == *" -- "* ]]; then
    options="--help --machines --partition --constraint --time --folder --sbatch-arg --no-wait
      --collect"
  fi
  case $prev in
    --confidence)
      mapfile -t COMPREPLY < <(compgen -W "99.5 99 95" -- "$cur")
      return ;;
    --order)
      mapfile -t COMPREPLY < <(compgen -W "balanced list" -- "$cur")
      return ;;
    --baseline)
      local folder=${XDG_DATA_HOME:-$HOME/.local/share}/korrimet/baselines file names=()
      for file in "$folder"/*.json; do
        [[ -f $file ]] && file=${file##*/} && names+=("${file%.json}")
      done
      mapfile -t COMPREPLY < <(compgen -W "${names[*]}" -- "$cur"; compgen -f -- "$cur")
      return ;;
    --journal-folder)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    --json | --markdown | --image | --chart | --folder | --collect)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
    -c | --command | -n | --tests | --perf-token | --sig-token | --cpu | --target-precision | \
      --clear-margin | \
      --save-baseline | --machines | --partition | --constraint | --time | --sbatch-arg)
      return ;;
  esac
  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
  elif ((COMP_CWORD == 1)); then
    mapfile -t COMPREPLY < <(compgen -W "merge baselines resume slurm" -- "$cur"; compgen -f -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  fi
}
complete -o filenames -F _korrimet_cli korrimet-cli
