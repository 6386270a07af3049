#pragma once
// Makes the education, health and councillors' pay windows known to the main window.
void RegistraJanelasMinimos();
