/*
 * Sets the pt-BR locale and loads Qt's own translation once, keeping the translator in a static
 * pointer; a failed load leaves that pointer null, so a later call tries again, while the locale
 * stays set.
 */
#include "idioma.h"
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QString PastaTraducoesQt() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool AplicaIdioma()
{
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(ptBR);
    static QTranslator *traducao = nullptr;
    if (traducao) return true;
    auto *t = new QTranslator(QCoreApplication::instance());
    if (!t->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"), PastaTraducoesQt())) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    traducao = t;
    return true;
}
