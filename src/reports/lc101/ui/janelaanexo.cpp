/*
 * Lays out the frame that the annex windows share and drives their printing. The constructor
 * leaves m_corpo empty and without a layout; the derived constructor fills it. A click on
 * "&Imprimir" enters imprimir(), which asks the derived confereCampos() and, only if that passes,
 * hands calcula() to rel::CalculaEImprime.
 */
#include "janelaanexo.h"
#include "imprimir.h"
#include "painel.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

JanelaAnexo::JanelaAnexo(Tdm &dm, const QString &titulo, QWidget *pai) : QDialog(pai), m_dm(dm)
{
    setWindowTitle(titulo);
    m_titulo = rel::painelTitulo(titulo, this, 12);

    m_corpo = new QWidget(this);
    m_corpo->setObjectName(QStringLiteral("pnlCampos"));
    m_imprimir = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("&Imprimir"), this);
    m_imprimir->setObjectName(QStringLiteral("btnImprimir"));
    m_fechar = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Fechar"), this);
    m_fechar->setObjectName(QStringLiteral("btnFechar"));
    // Enter in a field must not print by surprise.
    m_imprimir->setAutoDefault(false);
    m_fechar->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_imprimir);
    botoes->addWidget(m_fechar);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 8);
    l->addWidget(m_titulo);
    auto *meio = new QVBoxLayout;
    meio->setContentsMargins(12, 8, 12, 0);
    meio->addWidget(m_corpo, 1);
    meio->addLayout(botoes);
    l->addLayout(meio, 1);

    connect(m_imprimir, &QPushButton::clicked, this, &JanelaAnexo::imprimir);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
}

bool JanelaAnexo::imprimir()
{
    if (!confereCampos()) return false;
    // calcula() is virtual, so the lambda reaches the derived window's report. It reads m_dm and
    // the fields when it is called, not when it is created.
    return rel::CalculaEImprime(m_dm, [this] { return calcula(); }, this);
}
