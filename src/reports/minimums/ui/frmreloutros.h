#pragma once
// The councillors' pay report window (Annex V) and its parameters: the inhabitants and the
// thirteen monthly amounts of columns A and C, kept in VOLMAPARAM.INI of the exercise. They
// are written on "Gravar", or on close after the user agrees to keep what changed.
#include "reloutros.h"
#include <QWidget>
#include <array>
#include <memory>

#include "campovalor.h"
class QLineEdit;
class QPushButton;
class QTabWidget;
class QuadroAnexos;
class Tdm;

class TFrmRelOutros : public QWidget {
    Q_OBJECT
public:
    explicit TFrmRelOutros(Tdm &dm, QWidget *pai = nullptr);
    ~TFrmRelOutros() override;

    QuadroAnexos *quadro() const { return m_quadro; }
    QTabWidget *pgcOutros() const { return m_abas; }
    QLineEdit *edtHabitantes() const { return m_habitantes; }
    CampoValor *edtColunaA(int mes) const { return m_colunaA.at(mes); }   // 0 = January ... 12 = 13th
    CampoValor *edtColunaC(int mes) const { return m_colunaC.at(mes); }
    QPushButton *btnGravar() const { return m_gravar; }

    // The boxes as parameters (an empty box counts 0; check confereParametros() first).
    minimos::ParametrosAnexo5 parametros() const;
    void mostraParametros(const minimos::ParametrosAnexo5 &p);
    // Every amount box holds an amount; otherwise the message naming the first one that does
    // not, the focus on it, and false.
    bool confereParametros();
    // Whether the boxes differ from what was read or last written.
    bool alterado() const;
    // Writes the boxes to the parameter file; false (after telling the user) when it failed.
    bool gravaParametros();

    // A money box: "35.000,00" shown; Brazilian amounts typed.
    static Currency valorDe(const QLineEdit *ed);
    static void defineValor(QLineEdit *ed, Currency v);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QWidget *criaParametros();
    void imprime(int posicao);

    Tdm &m_dm;
    std::unique_ptr<minimos::TdmRelOutros> m_dmRel;
    QTabWidget *m_abas;
    QuadroAnexos *m_quadro;
    QLineEdit *m_habitantes;
    QStringList textos() const;

    std::array<CampoValor *, minimos::MesesAnexo5> m_colunaA{};
    std::array<CampoValor *, minimos::MesesAnexo5> m_colunaC{};
    QPushButton *m_gravar;
    QStringList m_salvos; // the boxes as read or last written
    bool m_mostrada = false;
};
