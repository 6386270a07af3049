/*
 * Returns the folder's path; the caller's QTemporaryDir still owns it.
 */
#include "suporte.h"
QString pastaTemporaria(QTemporaryDir &dir) { return dir.path(); }
