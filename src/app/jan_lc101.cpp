// The LC 101 annex menu in the main window.
#include "anexoslc101.h"

namespace {
const bool registrado = (RegistraJanelasLC101(), true);
}
