#include <windows.h>

#include "text/format_settings.h"
#include "text/wide_text.h"

namespace korrimet {
namespace {

// One of the user's locale settings; empty when the system does not say.
std::string LocaleText(LCTYPE type) {
  wchar_t text[16];  // the system allows at most four characters for either separator
  const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, std::size(text));
  return length > 1 ? Narrow(std::wstring_view(text, length - 1)) : "";
}

}  // namespace

FormatSettings FormatSettings::FromEnvironment() {
  FormatSettings settings;
  if (std::string decimal = LocaleText(LOCALE_SDECIMAL); !decimal.empty())
    settings.decimalSeparator = decimal;
  settings.thousandSeparator = LocaleText(LOCALE_STHOUSAND);
  return settings;
}

}  // namespace korrimet
