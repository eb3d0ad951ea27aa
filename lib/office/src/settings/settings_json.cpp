// The JSON form of the settings and the account: key order of the file,
// what is left out when absent, and the reader defaults.

#include "corvano/base/json_record.hpp"
#include "corvano/office/settings.hpp"

using namespace corvano::base::json;  // NOLINT(google-build-using-namespace)

// The form is built once, on the first call, and shared afterwards. Of the five keys, `language`
// alone may be absent when an account is read.
CORVANO_JSON_DEFINE(corvano::office::Account) {
  using A = corvano::office::Account;
  static const Record<A> form("struct Account", {
                                                    field("server", &A::server),
                                                    field("id", &A::id),
                                                    field("name", &A::name),
                                                    field("email", &A::email),
                                                    field("language", &A::language).defaulted(),
                                                });
  return form;
}

// What is left out on writing must be readable when absent. The two lists are therefore both
// omitted when empty and defaulted when read: settings without label sheets have no such key and
// come back with an empty list. `veltra_version` has neither mark, so it is written each time.
CORVANO_JSON_DEFINE(corvano::office::Settings) {
  using S = corvano::office::Settings;
  static const Record<S> form(
      "struct Settings",
      {
          field("veltra_version", &S::veltra_version),
          field("server_url", &S::server_url).omit(Omit::WhenNone),
          field("account", &S::account).omit(Omit::WhenNone),
          field("label_sheets", &S::label_sheets).defaulted().omit(Omit::WhenEmpty),
          field("demo_access_keys", &S::demo_access_keys).defaulted().omit(Omit::WhenEmpty),
          field("practice_access_key", &S::practice_access_key).omit(Omit::WhenNone),
      });
  return form;
}
