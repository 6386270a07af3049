// The education, health and councillors' pay windows in the main window.
#include "registrominimos.h"

namespace {
const bool registrado = (RegistraJanelasMinimos(), true);
}
