/*
 * Builds a report window from the catalogue entries registered under its class name. The panel
 * lists their titles and reports the chosen position, which leads back to the entry that generates
 * the report.
 */
#include "frmrelminimos.h"
#include "catalogo.h"
#include "painel.h"
#include "quadroanexos.h"
#include <QLineEdit>
#include <QLabel>
#include <QVBoxLayout>

TFrmRelMinimos::TFrmRelMinimos(Tdm &dm, const QString &classe, const QString &titulo, QWidget *pai) : TForm<QWidget>(pai), m_dm(dm)
{
    // Drops the leading letter: "TFrmRelEnsino" gives the object name "FrmRelEnsino".
    setObjectName(classe.mid(1));
    setWindowTitle(titulo);
    const QList<const catalogo::Entrada *> relatorios = catalogo::daJanela(classe);
    QStringList titulos;
    for (const catalogo::Entrada *e : relatorios) titulos << e->titulo;
    m_quadro = new QuadroAnexos(dm, titulos, this);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(rel::painelTitulo(titulo, this));
    l->addWidget(m_quadro, 1);
    // Titles and entries were taken from the same list in the same order, so one position serves
    // both. The lambda copies only pointers, so the catalogue entries must outlive the window.
    connect(m_quadro, &QuadroAnexos::anexoEscolhido, this, [this, relatorios](int posicao) {
        if (posicao < 0 || posicao >= relatorios.size()) return;
        const catalogo::Entrada *e = relatorios[posicao];
        m_quadro->imprime(posicao, [this, e](const minimos::PedidoAnexo &p) {
            catalogo::Pedido pedido;
            pedido.entidade = p.entidade;
            pedido.de = p.inicio;
            pedido.ate = p.fim;
            return e->gera(m_dm, pedido);
        });
    });
}

void TFrmRelMinimos::showEvent(QShowEvent *e)
{
    TForm<QWidget>::showEvent(e);
    if (m_mostrada) return;
    m_mostrada = true;
    m_quadro->mostraNomeEntidade();
    m_quadro->edEmpresa()->setFocus();
}
