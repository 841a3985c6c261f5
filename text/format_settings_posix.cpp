#include <langinfo.h>
#include <locale.h>

#include "text/format_settings.h"

namespace korrimet {

FormatSettings FormatSettings::FromEnvironment() {
  FormatSettings settings;
  // An empty name asks newlocale for the locale the environment names.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc == static_cast<locale_t>(0)) return settings;
  const char* decimal = nl_langinfo_l(RADIXCHAR, loc);
  const char* thousands = nl_langinfo_l(THOUSEP, loc);
  if (decimal && *decimal) settings.decimalSeparator = decimal;
  if (thousands) settings.thousandSeparator = thousands;
  freelocale(loc);
  return settings;
}

}  // namespace korrimet
