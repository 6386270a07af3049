/*
 * Collects the data errors of an export run, turns them into an XML data packet, and derives
 * values the writers need from the run's settings. Errors enter through GRAVA_ERRO, which drops
 * repeats, and salvaXml writes the stored list out as UTF-8. For the queries, ACHA_GRUPO turns
 * entity numbers into an SQL condition, and filtro puts a table alias into FILTRO_EMPRESA.
 */
#include "contextopad.h"
#include "conexao.h"
#include "erros.h"
#include <QSaveFile>
#include <QSqlQuery>
#include <QStringList>
#include <QXmlStreamWriter>

bool LogErrosPAD::GRAVA_ERRO(const QString &seq, const QString &tipo, const QString &id, const QString &erro, const QString &solucao)
{
    // Values are cut before the comparison, so two IDs that differ only after character 60 count
    // as one record. SOLUCAO is kept whole.
    ErroPAD e{seq.left(10), QStringLiteral("E"), tipo.left(60), id.left(60), erro.left(256), solucao};
    // The check code is not compared: a second check failing on the same TIPO and ID adds nothing,
    // and the first one reported stays.
    for (const ErroPAD &x : m_entradas)
        if (x.TIPO.compare(e.TIPO, Qt::CaseInsensitive) == 0 && x.ID.compare(e.ID, Qt::CaseInsensitive) == 0) return false;
    m_entradas << e;
    flagErro = true;
    return true;
}

QString LogErrosPAD::xml(const QList<ErroPAD> &entradas)
{
    QString out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("DATAPACKET"));
    w.writeAttribute(QStringLiteral("Version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("METADATA"));
    w.writeStartElement(QStringLiteral("FIELDS"));
    struct Campo { const char *nome, *tipo; int largura; };
    // The widths repeat the cuts made in GRAVA_ERRO, and the names must match the ROW attributes
    // below. Width 0 marks the long text field, which gets SUBTYPE instead of WIDTH.
    const Campo campos[] = {{"SEQ", "string", 10}, {"STATUS", "string", 1},  {"TIPO", "string", 60},
                            {"ID", "string", 60},  {"ERRO", "string", 256}, {"SOLUCAO", "bin.hex", 0}};
    for (const Campo &c : campos) {
        w.writeStartElement(QStringLiteral("FIELD"));
        w.writeAttribute(QStringLiteral("attrname"), QString::fromLatin1(c.nome));
        w.writeAttribute(QStringLiteral("fieldtype"), QString::fromLatin1(c.tipo));
        if (c.largura > 0) w.writeAttribute(QStringLiteral("WIDTH"), QString::number(c.largura));
        else w.writeAttribute(QStringLiteral("SUBTYPE"), QStringLiteral("Text"));
        w.writeEndElement();
    }
    w.writeEndElement(); // FIELDS
    w.writeEndElement(); // METADATA
    w.writeStartElement(QStringLiteral("ROWDATA"));
    for (const ErroPAD &e : entradas) {
        w.writeStartElement(QStringLiteral("ROW"));
        w.writeAttribute(QStringLiteral("SEQ"), e.SEQ);
        w.writeAttribute(QStringLiteral("STATUS"), e.STATUS);
        w.writeAttribute(QStringLiteral("TIPO"), e.TIPO);
        w.writeAttribute(QStringLiteral("ID"), e.ID);
        w.writeAttribute(QStringLiteral("ERRO"), e.ERRO);
        w.writeAttribute(QStringLiteral("SOLUCAO"), e.SOLUCAO);
        w.writeEndElement();
    }
    w.writeEndElement(); // ROWDATA
    w.writeEndElement(); // DATAPACKET
    w.writeEndDocument();
    return out;
}

void LogErrosPAD::salvaXml(const QString &caminho) const
{
    GravaArquivoAtomico(caminho, xml(m_entradas).toUtf8());
}

QString ContextoPAD::filtro(const QString &alias) const
{
    // replace changes the string in place, hence the copy. With alias Y, "(TABEMPRESA.EMPRESA=1)"
    // becomes "(Y.EMPRESA=1)".
    QString f = FILTRO_EMPRESA;
    return f.replace(QStringLiteral("TABEMPRESA"), alias);
}

DadosCabecalho ContextoPAD::cabecalho() const
{
    DadosCabecalho d;
    d.cnpj = CNPJ;
    d.nomeEntidade = NOMEENTIDADE;
    d.ano = ANO;
    d.dtFim = DtFim;
    d.dtGeracao = dtGeracao;
    return d;
}

QString ContextoPAD::arquivo(const QString &nome) const { return CaminhoArquivoPAD(CaminhoTXT, nome); }

QString ACHA_GRUPO(const QList<int> &empresas, const QString &qualificador)
{
    if (empresas.isEmpty()) return {};
    QStringList partes;
    for (int e : empresas) partes << qualificador + QStringLiteral("EMPRESA=%1").arg(e);
    // The brackets hold the OR terms together when the condition is joined to others with AND.
    return u'(' + partes.join(QStringLiteral(" OR ")) + u')';
}

QList<int> membrosDoGrupo(Conexao &c, int grupo)
{
    QList<int> r;
    QSqlQuery q = c.executa(QStringLiteral("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = ?"), {grupo});
    while (proxima(q)) r << q.value(0).toInt();
    return r;
}
