#pragma once
// The program's usage telemetry: off unless the site turns it on (setting TELEMETRIA = S with
// TELEMETRIA_ID and TELEMETRIA_HOST; nothing is built in). On, one client per run reports a
// page view for each window derived from the window base class.
#include "googleanalytics.h"
#include <memory>

class Tdm;

namespace Telemetria {
// The collection endpoint of the site settings, or empty when telemetry is off.
QString endpoint();
// The client of this run: created when the site enables telemetry, with the place and the
// first-open flag of section analytics of BRUM.INI (written first when missing), the salted
// hash of the user's login and the program's name and version. nullptr when off. Never throws
// and never shows a message.
std::unique_ptr<TGoogleAnalytics> criaCliente(Tdm &dm);
}
