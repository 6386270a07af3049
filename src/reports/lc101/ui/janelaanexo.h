#pragma once
// What every LC 101 annex window shares: a title band with the annex's name, the window's own
// fields, "&Imprimir" and "Fechar" (Esc too). "&Imprimir" checks the fields first (the window's
// message, the focus on the empty one, nothing computed), then computes the report under the
// wait window and shows it through ImprimirRelatorio.
#include "modelo.h"
#include <QDialog>

class QLabel;
class QPushButton;
class Tdm;

class JanelaAnexo : public QDialog {
    Q_OBJECT
public:
    JanelaAnexo(Tdm &dm, const QString &titulo, QWidget *pai = nullptr);

    QLabel *lblTitulo() const { return m_titulo; }
    QPushButton *btnImprimir() const { return m_imprimir; }
    QPushButton *btnFechar() const { return m_fechar; }
    // The area that holds the window's fields.
    QWidget *corpo() const { return m_corpo; }

public slots:
    // True when the report was shown.
    bool imprimir();

protected:
    // Checks the period and unit fields; shows the window's message and returns false when one
    // is empty (rel::exigeEscolha does all of it for a list).
    virtual bool confereCampos() { return true; }
    // Builds the report; runs under the wait window and may throw.
    virtual rel::Relatorio calcula() = 0;

    Tdm &m_dm;

private:
    QLabel *m_titulo;
    QWidget *m_corpo;
    QPushButton *m_imprimir;
    QPushButton *m_fechar;
};
