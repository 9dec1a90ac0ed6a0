#include "platform/collation.h"

#include "platform/cp1251.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace lesson {

namespace {

// The first useful variable wins and an empty one counts as unset. The encoding is cut off before
// the test, so LC_ALL=C.UTF-8 is passed over and LANG=en_US.UTF-8 then gives "en_US".
std::string EnvironmentLocale() {
  for (const char* name : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      std::string locale = value;
      const auto dot = locale.find('.');
      if (dot != std::string::npos) locale.erase(dot);
      if (locale != "C" && locale != "POSIX") return locale;
    }
  }
  return "bg_BG";  // the lesson's own language when the environment says nothing useful
}

std::unique_ptr<icu::Collator> MakeCollator(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(icu::Locale(locale.c_str()), status));
  if (U_FAILURE(status) || !collator) {
    // ICU calls do nothing when handed a failed status, so it is cleared before the root collator
    // is tried.
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
  }
  // Secondary strength ignores letter case; spaces stay significant and sort before letters and digits.
  collator->setStrength(icu::Collator::SECONDARY);
  collator->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
  return collator;
}

// The locale chosen, and its collator, made at the first comparison: the lesson's start-up compares
// nothing (its sorted lists come in order), so it never loads the collation data.
struct CollationState {
  std::string locale = EnvironmentLocale();
  std::unique_ptr<icu::Collator> collator;
};

CollationState& State() {
  static CollationState state;
  return state;
}

icu::UnicodeString ToUnicode(std::string_view text) {
  const std::u16string u = cp1251::ToUtf16(text);
  return icu::UnicodeString(u.data(), static_cast<int32_t>(u.size()));
}

}  // namespace

void SetCollationLocale(const std::string& locale) {
  State().locale = locale;
  State().collator.reset();
}

bool CollatesAsBulgarian() {
  const std::string& locale = State().locale;
  return locale == "bg" || locale.rfind("bg_", 0) == 0 || locale.rfind("bg@", 0) == 0;
}

bool CollatorMade() { return State().collator != nullptr; }

int CollateCaseInsensitive(std::string_view a, std::string_view b) {
  CollationState& state = State();
  if (!state.collator) state.collator = MakeCollator(state.locale);
  UErrorCode status = U_ZERO_ERROR;
  return state.collator->compare(ToUnicode(a), ToUnicode(b), status);
}

}  // namespace lesson
