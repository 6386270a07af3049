/*
 * Shows the health window, whose panel lists Annex III alone. The panel collects and checks the
 * entity and period, then calls back into the report module to calculate and build the annex.
 */
#include "frmrelsaude.h"
#include "quadroanexos.h"
#include <QLineEdit>
#include <QLabel>
#include <QVBoxLayout>

TFrmRelSaude::TFrmRelSaude(Tdm &dm, QWidget *pai)
    : TForm<QWidget>(pai), m_dmRel(std::make_unique<minimos::TdmRelSaude>(dm))
{
    setObjectName(QStringLiteral("FrmRelSaude"));
    setWindowTitle(QStringLiteral("Anexos - Saúde"));
    m_quadro = new QuadroAnexos(dm, {minimos::TdmRelSaude::TituloAnexo3}, this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(painelTitulo(QStringLiteral("Anexos - Saúde"), this));
    l->addWidget(m_quadro, 1);
    // The position only tells the panel which row to mark; with a single annex there is nothing to
    // choose between.
    connect(m_quadro, &QuadroAnexos::anexoEscolhido, this, [this](int posicao) {
        m_quadro->imprime(posicao, [this](const minimos::PedidoAnexo &p) { return m_dmRel->imprimeAnexo3(p); });
    });
}

TFrmRelSaude::~TFrmRelSaude() = default;

void TFrmRelSaude::showEvent(QShowEvent *e)
{
    TForm<QWidget>::showEvent(e);
    // The entity name and the initial focus are set on the first show only, so showing the window
    // again does not move the focus.
    if (m_mostrada) return;
    m_mostrada = true;
    m_quadro->mostraNomeEntidade();
    m_quadro->edEmpresa()->setFocus();
}
