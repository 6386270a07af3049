#pragma once
// The councillors' pay report window (Annex V) and its parameters: the inhabitants and the
// thirteen monthly amounts of columns A and C, kept in VOLMAPARAM.INI of the exercise.
#include "reloutros.h"
#include <QWidget>
#include <array>
#include <memory>

class QLineEdit;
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
    QLineEdit *edtColunaA(int mes) const { return m_colunaA.at(mes); }   // 0 = January ... 12 = 13th
    QLineEdit *edtColunaC(int mes) const { return m_colunaC.at(mes); }

    // The boxes as parameters (an empty or unreadable box counts 0).
    minimos::ParametrosAnexo5 parametros() const;
    void mostraParametros(const minimos::ParametrosAnexo5 &p);
    // Writes the boxes to the parameter file; false (after telling the user) when it failed.
    bool gravaParametros();

    // A money box: "0,00" shown; accepts ',' or '.' as the decimal separator.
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
    std::array<QLineEdit *, minimos::MesesAnexo5> m_colunaA{};
    std::array<QLineEdit *, minimos::MesesAnexo5> m_colunaC{};
    bool m_mostrada = false;
    bool m_gravado = false;
};
