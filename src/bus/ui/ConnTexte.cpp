#include "bus/ui/ConnTexte.h"

#include "shell/core/Texte.h"

namespace kv {

// The connection texts stand in the string table from number 420 on, in the order of ConnText.
QString ConnTextIn(int sprachBasis, ConnText t) { return LeseTextIn(sprachBasis, 419 + int(t)); }

} // namespace kv
