/*
 * Shows the education window, where a panel holds the entity, the period and the list of two
 * annexes. Choosing an annex makes the panel check the request and hand it to the report module,
 * which builds the matching report.
 */
#include "frmrelensino.h"
#include "quadroanexos.h"
#include "campos.h"
#include <QLineEdit>
#include <QLabel>
#include <QVBoxLayout>

TFrmRelEnsino::TFrmRelEnsino(Tdm &dm, QWidget *pai)
    : TForm<QWidget>(pai), m_dmRel(std::make_unique<minimos::TdmRelEnsino>(dm))
{
    setObjectName(QStringLiteral("FrmRelEnsino"));
    setWindowTitle(QStringLiteral("Anexos - Ensino"));
    m_quadro = new QuadroAnexos(dm, {minimos::TdmRelEnsino::TituloAnexo1, minimos::TdmRelEnsino::TituloAnexo2}, this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(painelTitulo(QStringLiteral("Anexos - Ensino"), this));
    l->addWidget(m_quadro, 1);
    connect(m_quadro, &QuadroAnexos::anexoEscolhido, this, [this](int posicao) {
        m_quadro->imprime(posicao, [this, posicao](const minimos::PedidoAnexo &p) {
            return posicao == 0 ? m_dmRel->imprimeAnexo1(p) : m_dmRel->imprimeAnexo2(p);
        });
    });
}

TFrmRelEnsino::~TFrmRelEnsino() = default;

void TFrmRelEnsino::showEvent(QShowEvent *e)
{
    TForm<QWidget>::showEvent(e);
    // Later shows keep what the user has typed and where the focus was.
    if (m_mostrada) return;
    m_mostrada = true;
    m_quadro->mostraNomeEntidade();
    m_quadro->edEmpresa()->setFocus();
}
