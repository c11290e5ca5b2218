#pragma once
// Qt's own texts (standard buttons, file dialogs, context menus, command-line help) in the
// program's language, beside our string table.

namespace kv {

// Installs Qt's translation for the language block (1000 German, 3000 Czech, 5000 French) into the
// running application and removes the previous one; English needs none. Missing translation files
// leave Qt's English texts. Returns true when a translation is installed now.
bool QtUebersetzungLaden(int sprachBasis);

} // namespace kv
