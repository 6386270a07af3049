/*
 * Builds and reads back fixed-width text records driven by field tables. A writer starts from a
 * record already filled with defaults, each setter finds its field by name, shapes the value and
 * stores it through poe(), and final() releases the text once no required field is missing. A
 * reader compares the line's length with the layout once, in its constructor, and the other
 * methods depend on that result. Both sides keep the extra length of the one variable field and
 * shift the fields after it by that amount. The last functions convert between text and the
 * one-byte file encoding.
 */
#include "leiaute.h"
#include "erros.h"
#include "formato.h"
#include "leiautes.h"

namespace pad {

namespace {
QString nomeCampo(const Campo &c) { return QString::fromLatin1(c.nome.data(), qsizetype(c.nome.size())); }
QString nomeArquivo(const Leiaute &l) { return QString::fromLatin1(l.arquivo.data(), qsizetype(l.arquivo.size())); }

// Accepts only ASCII 0 to 9. Empty text also passes, so callers for whom empty is wrong need a
// test of their own.
bool soDigitos(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// The default of a field nobody has to give.
QString vazio(const Campo &c)
{
    // Every default has the field's full width, so the positions of later fields hold from the
    // start, whatever order the fields are filled in.
    switch (c.tipo) {
    case Tipo::A:
    case Tipo::B:
    case Tipo::T:
    case Tipo::F: return QString(c.largura, u' ');
    case Tipo::S: return QStringLiteral("+");
    default: return QString(c.largura, u'0');
    }
}

bool reservado(const Campo &c) { return c.tipo == Tipo::K || c.tipo == Tipo::B; }
}

// Shapes text only. The money kinds are refused because their sign and hundredths come from a
// Currency, through valor(); an F value passes unchanged and poe() still checks its width.
QString formataCampo(const Campo &c, const QString &valor)
{
    switch (c.tipo) {
    case Tipo::A: return campo::A(valor, c.largura);
    case Tipo::N: return campo::N(valor, c.largura);
    case Tipo::Z: return campo::Z(valor, c.largura);
    case Tipo::K: return campo::K(c.largura);
    case Tipo::B: return QString(c.largura, u' ');
    case Tipo::D: return campo::N(valor, c.largura);
    case Tipo::T: return campo::A(valor, c.largura);
    case Tipo::V:
    case Tipo::S:
    case Tipo::W:
        throw ErroApp(QStringLiteral("O campo %1 recebe um valor monetário.").arg(nomeCampo(c)));
    case Tipo::F: break;
    }
    return valor;
}

// Only a reference to the layout is kept, so the layout must outlive the record.
RegistroPAD::RegistroPAD(const Leiaute &l) : m_l(l)
{
    m_texto.reserve(l.tamanho + 8);
    for (int i = 0; i < l.quantidade; ++i) {
        m_texto += vazio(l[i]);
        if (l[i].variavel) m_variavel = i;
    }
}

int RegistroPAD::localiza(std::string_view campo)
{
    // Tries the field after the last one found before searching the whole table. Filling out of
    // order, or filling a field again, still works; it only costs the search.
    int i = (m_proximo < m_l.quantidade && m_l[m_proximo].nome == campo) ? m_proximo : m_l.indice(campo);
    if (i < 0)
        throw ErroApp(QStringLiteral("O leiaute do arquivo %1 não tem o campo %2.")
                          .arg(nomeArquivo(m_l), QString::fromLatin1(campo.data(), qsizetype(campo.size()))));
    // After the last field this equals the field count, which is why users of m_proximo check the
    // bound before indexing.
    m_proximo = i + 1;
    return i;
}

void RegistroPAD::poe(int i, const QString &valor)
{
    const Campo &c = m_l[i];
    // Fields after the variable one sit further right by its extra length.
    const int inicio = c.inicio - 1 + (m_variavel >= 0 && i > m_variavel ? m_deslocamento : 0);
    int largura = c.largura;
    if (c.variavel) {
        // The stretch to replace includes what an earlier call added, so the field can be written
        // again. With width 13, a first value of 15 characters sets the shift to 2; a second of 14
        // replaces all 15 and sets it to 1.
        largura += m_deslocamento;
        const int extra = int(valor.size()) - c.largura;
        if (extra < 0)
            throw ErroApp(QStringLiteral("O campo %1 do arquivo %2 tem %3 caracteres; o leiaute pede %4.")
                              .arg(nomeCampo(c), nomeArquivo(m_l))
                              .arg(valor.size())
                              .arg(c.largura));
        m_texto.replace(inicio, largura, valor);
        // Updated only after the replacement, which still needs the old shift.
        m_deslocamento = extra;
    } else {
        if (valor.size() != c.largura)
            throw ErroApp(QStringLiteral("O campo %1 do arquivo %2 tem %3 caracteres; o leiaute pede %4.")
                              .arg(nomeCampo(c), nomeArquivo(m_l))
                              .arg(valor.size())
                              .arg(c.largura));
        m_texto.replace(inicio, largura, valor);
    }
    // The bitset holds 128 flags, the same limit contiguo() puts on a table's field count; raise
    // both together.
    m_dados.set(size_t(i));
}

RegistroPAD &RegistroPAD::texto(std::string_view campo, const QString &valor)
{
    const int i = localiza(campo);
    poe(i, formataCampo(m_l[i], valor));
    return *this;
}

RegistroPAD &RegistroPAD::valor(std::string_view campo, Currency v)
{
    const int i = localiza(campo);
    const Campo &c = m_l[i];
    switch (c.tipo) {
    case Tipo::V:
        if (c.largura != 13) throw ErroApp(QStringLiteral("Campo %1: valor com largura diferente de 13.").arg(nomeCampo(c)));
        poe(i, campo::V(v));
        break;
    case Tipo::S: poe(i, campo::S(v)); break;
    case Tipo::W: poe(i, campo::W(v, c.largura)); break;
    default: throw ErroApp(QStringLiteral("O campo %1 não recebe valor monetário.").arg(nomeCampo(c)));
    }
    return *this;
}

RegistroPAD &RegistroPAD::valorComSinal(std::string_view campo, Currency v)
{
    // valor() leaves m_proximo on the field right after the amount, which must be its sign. poe()
    // does not move that cursor, hence the increment below.
    valor(campo, v);
    if (m_proximo >= m_l.quantidade || m_l[m_proximo].tipo != Tipo::S)
        throw ErroApp(QStringLiteral("O campo %1 do arquivo %2 não é seguido do seu sinal.")
                          .arg(QString::fromLatin1(campo.data(), qsizetype(campo.size())), nomeArquivo(m_l)));
    poe(m_proximo, campo::S(v));
    ++m_proximo;
    return *this;
}

RegistroPAD &RegistroPAD::data(std::string_view campo, const QVariant &d)
{
    const int i = localiza(campo);
    const QString t = FormataData(d);
    // A T field keeps blanks for a missing date, while a D field is filled with zeros, so the two
    // need different shaping.
    poe(i, m_l[i].tipo == Tipo::T ? campo::A(t, m_l[i].largura) : campo::N(t, m_l[i].largura));
    return *this;
}

RegistroPAD &RegistroPAD::fixo(std::string_view campo, const QString &formatado)
{
    poe(localiza(campo), formatado);
    return *this;
}

QString RegistroPAD::final() const
{
    // Reserved fields may stay unset because the constructor already wrote their zeros or blanks.
    for (int i = 0; i < m_l.quantidade; ++i)
        if (!m_dados.test(size_t(i)) && !reservado(m_l[i]))
            throw ErroApp(QStringLiteral("O campo %1 do arquivo %2 não foi preenchido.").arg(nomeCampo(m_l[i]), nomeArquivo(m_l)));
    return m_texto;
}

// ---- Reading ----------------------------------------------------------------------------

LeituraPAD::LeituraPAD(const Leiaute &l, const QString &linha) : m_l(l), m_linha(linha)
{
    for (int i = 0; i < l.quantidade; ++i)
        if (l[i].variavel) m_variavel = i;
    // A short line is never accepted; a longer one only when the layout has a variable field,
    // which takes the whole excess. With a length of 100, a line of 103 shifts the later fields by
    // 3.
    const int extra = int(linha.size()) - l.tamanho;
    if (extra == 0) m_ok = true;
    else if (extra > 0 && m_variavel >= 0) {
        m_deslocamento = extra;
        m_ok = true;
    }
}

int LeituraPAD::posicao(int i) const
{
    return m_l[i].inicio - 1 + (m_variavel >= 0 && i > m_variavel ? m_deslocamento : 0);
}

int LeituraPAD::largura(int i) const { return m_l[i].largura + (i == m_variavel ? m_deslocamento : 0); }

QString LeituraPAD::operator[](std::string_view campo) const
{
    const int i = m_l.indice(campo);
    if (i < 0 || !m_ok) return {};
    return m_linha.mid(posicao(i), largura(i));
}

Currency LeituraPAD::valor(std::string_view campo) const
{
    const int i = m_l.indice(campo);
    if (i < 0 || !m_ok) throw ErroApp(QStringLiteral("Campo %1 ausente.").arg(QString::fromLatin1(campo.data(), qsizetype(campo.size()))));
    QString t = m_linha.mid(posicao(i), largura(i));
    bool negativo = false;
    if (m_l[i].tipo == Tipo::W && t.startsWith(u'-')) {
        negativo = true;
        // The minus is removed so that only digits remain for the checks below.
        t = t.mid(1);
    } else if (m_l[i].tipo == Tipo::V && i + 1 < m_l.quantidade && m_l[i + 1].tipo == Tipo::S) {
        negativo = m_linha.mid(posicao(i + 1), 1) == u"-";
    }
    bool ok = false;
    const qint64 centavos = t.toLongLong(&ok);
    // toLongLong() alone would accept a sign or surrounding blanks, and soDigitos() alone would
    // accept empty text, so both tests are needed.
    if (!ok || !soDigitos(t)) throw ErroApp(QStringLiteral("Campo %1 não é um valor: %2").arg(nomeCampo(m_l[i]), t));
    // The raw unit is a hundredth of a cent: "0000000012345" gives 12345 hundredths, raw 1234500,
    // which is 123.45.
    const Currency v = Currency::fromRaw(centavos * 100);
    return negativo ? -v : v;
}

QDate LeituraPAD::data(std::string_view campo) const
{
    // Zeros, blanks or a missing field give an invalid QDate, so callers must test isValid().
    return QDate::fromString((*this)[campo], QStringLiteral("ddMMyyyy"));
}

QList<std::pair<QString, QString>> LeituraPAD::problemas() const
{
    QList<std::pair<QString, QString>> r;
    // With a wrong length the field positions mean nothing, so a single problem with an empty
    // field name is returned.
    if (!m_ok) {
        r.push_back({QString(), QStringLiteral("registro com %1 caracteres; o leiaute pede %2").arg(m_linha.size()).arg(m_l.tamanho)});
        return r;
    }
    for (int i = 0; i < m_l.quantidade; ++i) {
        const Campo &c = m_l[i];
        const QString t = m_linha.mid(posicao(i), largura(i));
        QString motivo;
        switch (c.tipo) {
        case Tipo::N:
        case Tipo::V:
            if (!soDigitos(t)) motivo = QStringLiteral("deve ter só dígitos");
            break;
        case Tipo::K:
            if (t != QString(t.size(), u'0')) motivo = QStringLiteral("deve ter só zeros");
            break;
        case Tipo::B:
            if (!t.trimmed().isEmpty()) motivo = QStringLiteral("deve estar em branco");
            break;
        case Tipo::S:
            if (t != u"+" && t != u"-") motivo = QStringLiteral("deve ser + ou -");
            break;
        case Tipo::W:
            // A lone "-" is tested separately because the empty rest after it would pass as
            // digits.
            if (!soDigitos(t.startsWith(u'-') ? QStringView(t).mid(1) : QStringView(t)) || t == u"-")
                motivo = QStringLiteral("deve ser um valor com sinal");
            break;
        case Tipo::D:
            // Eight zeros mean no date here; in a T field blanks do, and zeros are reported as
            // invalid.
            if (t != QString(8, u'0') && !QDate::fromString(t, QStringLiteral("ddMMyyyy")).isValid())
                motivo = QStringLiteral("não é uma data válida");
            break;
        case Tipo::T:
            if (!t.trimmed().isEmpty() && !QDate::fromString(t, QStringLiteral("ddMMyyyy")).isValid())
                motivo = QStringLiteral("não é uma data válida");
            break;
        default: break;
        }
        // The position is given from 1, as in the layout, and includes the shift of the variable
        // field.
        if (!motivo.isEmpty())
            r.push_back({nomeCampo(c), QStringLiteral("\"%1\" (posição %2) %3").arg(t).arg(posicao(i) + 1).arg(motivo)});
    }
    return r;
}

// ---- Characters -------------------------------------------------------------------------

QByteArray codificaTribunal(const QString &texto)
{
    QByteArray r;
    r.resize(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto.at(i).unicode();
        char b;
        if (u == u'\r' || u == u'\n') b = ' ';
        else if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) b = char(u);
        else {
            switch (u) {
            case 0x2018: case 0x2019: case 0x201A: case 0x2032: b = '\''; break;
            case 0x201C: case 0x201D: case 0x201E: case 0x2033: b = '"'; break;
            case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: b = '-'; break;
            case 0x2026: b = '.'; break;
            case 0x20AC: b = 'E'; break;
            case 0x2022: b = '*'; break;
            case 0x00A0: b = ' '; break;
            default: b = '?';
            }
        }
        r[i] = b;
    }
    return r;
}

const Leiaute &leiauteCabecalho(bool comRemessa) { return comRemessa ? CABECALHO_REMESSA_2024 : CABECALHO_2024; }
const Leiaute &leiauteFinalizador() { return FINALIZADOR_2024; }

// Each byte becomes exactly one character, so byte positions in the file match the positions
// LeituraPAD uses. Characters replaced on writing are not restored.
QString decodificaTribunal(const QByteArray &bytes) { return QString::fromLatin1(bytes); }

} // namespace pad
