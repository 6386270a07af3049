/*
 * Converts between typed Brazilian amounts and Currency, and keeps a line edit in the canonical
 * form. When editing finishes the text is parsed: a valid amount is rewritten as "35.000,00",
 * while anything else stays as typed, on a coloured background, with a message. The last refused
 * text is remembered so that the same message is not repeated for it. confere() is the stricter
 * check for callers about to use the value, since valor() alone returns zero for a bad text.
 */
#include "campovalor.h"
#include "interacao.h"
#include <QRegularExpression>

std::optional<Currency> leValorBR(const QString &bruto)
{
    QString t = bruto;
    t.remove(u' ');
    // The no-break space often comes with amounts pasted from documents and is not caught by the
    // line above.
    t.remove(QChar(0x00A0));
    if (t.isEmpty()) return Currency();
    bool negativo = false;
    // Only a leading minus counts. A lone "-" leaves an empty text that no pattern accepts, so it
    // is refused and not read as zero.
    if (t.startsWith(u'-')) {
        negativo = true;
        t.remove(0, 1);
    }
    QString inteiro, decimais;
    // The whole part is either plain digits or complete groups of three: "35.000,00" and "12,"
    // pass, "1.23,00" does not.
    static const QRegularExpression comVirgula(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+|\\d+),(\\d{0,2})$"));
    static const QRegularExpression pontoDecimal(QStringLiteral("^(\\d+)\\.(\\d{1,2})$"));
    static const QRegularExpression milhares(QStringLiteral("^(\\d{1,3}(?:\\.\\d{3})+|\\d+)$"));
    QRegularExpressionMatch m;
    // The decimal point is tried before the thousands: "1234.5" is one thousand odd and a half,
    // while "35.000" has three digits after the point, fails here and becomes 35000 below.
    if ((m = comVirgula.match(t)).hasMatch() || (m = pontoDecimal.match(t)).hasMatch()) {
        inteiro = m.captured(1);
        decimais = m.captured(2);
    } else if ((m = milhares.match(t)).hasMatch()) {
        inteiro = m.captured(1);
    } else {
        return std::nullopt;
    }
    inteiro.remove(u'.');
    // Counted after the points are removed; leading zeros count as digits too.
    if (inteiro.size() > 13) return std::nullopt;
    const auto v = Currency::parse(inteiro + u'.' + (decimais.isEmpty() ? QStringLiteral("0") : decimais));
    if (!v) return std::nullopt;
    return negativo ? -*v : *v;
}

QString formataValorBR(Currency valor)
{
    QString t = valor.toString(2); // "-1234.50"
    const bool negativo = t.startsWith(u'-');
    if (negativo) t.remove(0, 1);
    const qsizetype ponto = t.indexOf(u'.');
    QString inteiro = t.left(ponto);
    const QString decimais = t.mid(ponto + 1);
    // Works from the right so that earlier insertions do not shift later ones: "1234567" becomes
    // "1234.567", then "1.234.567". Stopping at i > 0 keeps "123" from gaining a leading point.
    for (qsizetype i = inteiro.size() - 3; i > 0; i -= 3) inteiro.insert(i, u'.');
    return (negativo && valor.raw() != 0 ? QStringLiteral("-") : QString()) + inteiro + u',' + decimais;
}

CampoValor::CampoValor(const QString &rotulo, QWidget *pai) : QLineEdit(pai), m_rotulo(rotulo)
{
    setAlignment(Qt::AlignRight);
    setMaxLength(24);
    setToolTip(QStringLiteral("Valor em reais, por exemplo 35.000,00"));
    defineValor(Currency());
    connect(this, &QLineEdit::editingFinished, this, &CampoValor::aoTerminar);
    // textEdited comes from the user's typing and not from setText(), so the mark goes away as
    // soon as a correction begins.
    connect(this, &QLineEdit::textEdited, this, [this] { marca(false); });
}

void CampoValor::defineValor(Currency v)
{
    setText(formataValorBR(v));
    setModified(false);
    marca(false);
    m_ultimoRecusado.clear();
}

QString CampoValor::mensagemInvalido() const
{
    return QStringLiteral("\"%1\" não é um valor válido para %2.\rDigite o valor em reais, por exemplo 35.000,00 "
                          "(ponto separando os milhares, vírgula antes dos centavos, no máximo duas casas decimais).")
        .arg(text().trimmed(), m_rotulo);
}

void CampoValor::marca(bool invalido)
{
    setStyleSheet(invalido ? QStringLiteral("QLineEdit { background: #ffd9d9; }") : QString());
}

void CampoValor::aoTerminar()
{
    const auto v = leValorBR(text());
    if (v) {
        const QString antes = text();
        setText(formataValorBR(*v));
        marca(false);
        m_ultimoRecusado.clear();
        if (isModified() || antes != text()) emit valorAlterado();
        setModified(false);
        return;
    }
    marca(true);
    // Said once per text: leaving again with the same text does not repeat the message.
    if (m_ultimoRecusado == text()) return;
    // Stored before the message opens: the message takes the focus, and if that ends the editing
    // again, the test above stops a second message.
    m_ultimoRecusado = text();
    emit valorAlterado();
    Mensagem(mensagemInvalido(), TipoMensagem::Aviso);
}

bool CampoValor::confere()
{
    if (valido()) return true;
    marca(true);
    // Here the message is shown even for a text already refused, and storing it first keeps
    // aoTerminar() from repeating it when the focus moves.
    m_ultimoRecusado = text();
    Mensagem(mensagemInvalido(), TipoMensagem::Aviso);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}
