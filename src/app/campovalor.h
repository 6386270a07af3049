#pragma once
// A money field as Brazilian users type and read amounts: "35.000,00" (thousands point,
// decimal comma). A lone point before one or two final digits is taken as the keypad's
// decimal point ("1234.5"). What is not an amount is refused with a message naming the field
// and stays as typed, marked, for the user to correct.
#include "currency.h"
#include <QLineEdit>
#include <optional>

// The amount of a text; nullopt when it is not one (letters, misplaced separators, more than
// two decimals, more than thirteen whole digits). An empty text is zero.
std::optional<Currency> leValorBR(const QString &texto);
// "35.000,00", "-1.234,50", "0,00".
QString formataValorBR(Currency valor);

class CampoValor : public QLineEdit {
    Q_OBJECT
public:
    // `rotulo` names the field in messages ("Janeiro (Quadro 1 - Coluna A)").
    explicit CampoValor(const QString &rotulo, QWidget *pai = nullptr);

    const QString &rotulo() const { return m_rotulo; }
    bool valido() const { return leValorBR(text()).has_value(); }
    // The amount (zero while the text is not an amount: check valido() first).
    Currency valor() const { return leValorBR(text()).value_or(Currency()); }
    void defineValor(Currency v);
    // The message for the text in the field when it is not an amount.
    QString mensagemInvalido() const;
    // Refuses the text when it is not an amount: the message, the focus and the text selected.
    // True when the field holds an amount.
    bool confere();

signals:
    // The amount changed after leaving the field (typing alone does not count).
    void valorAlterado();

private:
    void aoTerminar();
    void marca(bool invalido);

    QString m_rotulo;
    QString m_ultimoRecusado;
};
