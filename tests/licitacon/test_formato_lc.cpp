// The record format of the procurement files: rules, one serializer, header, bytes on disk,
// the read-back check, and document names that always stay inside the output folder.
#include "erros.h"
#include "formatolc.h"
#include "layoutslc.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Decodes literals as UTF-8, so accented text such as "São João" reaches the rules as whole
// characters. With fromLatin1, each accented letter would arrive as two wrong characters.
QString q(const char *utf8) { return QString::fromUtf8(utf8); }
}

TEST(FormatoLicitacon, RegrasDosCampos)
{
    // Each row gives a field (number, name, rule, optional width), an input and the expected text.
    // Digitos keeps the digits and pads with zeros on the left, so "RUA X, 123" at width 5 gives
    // "00123" and text without digits gives "00000". SoDigitos never pads and cuts from the right:
    // "3.3.90.30.16" becomes 33903016, then 339030 at width 6. Valor takes a point or a comma and
    // rounds halves away from zero, so "-0,125" gives "-0,13". Fixo ignores the input and writes
    // the field's own name.
    struct Caso {
        CampoLC campo;
        const char *entrada, *esperado;
    } casos[] = {
        {{1, "X", RegraLC::Nada}, " a|b ", " a|b "},
        {{1, "X", RegraLC::Corta, 3}, "ABCDE", "ABC"},
        {{1, "X", RegraLC::Completa, 5}, "AB", "AB   "},
        {{1, "X", RegraLC::Completa, 2}, "ABC", "AB"},
        {{1, "X", RegraLC::ZerosEsquerda, 5}, "12", "00012"},
        {{1, "X", RegraLC::Limpa}, "12.345.678/0001-90", "12345678000190"},
        {{1, "X", RegraLC::Limpa}, "São João", "SAOJOAO"},
        // A state registration with points and a hyphen: thirty digits.
        {{1, "X", RegraLC::Digitos, 30}, "12.345.678-9", "000000000000000000000123456789"},
        {{1, "X", RegraLC::Digitos, 5}, "RUA X, 123", "00123"},
        {{1, "X", RegraLC::Digitos, 5}, "LINHA BONITA", "00000"},
        {{1, "X", RegraLC::SoDigitos}, "123.456.789-09", "12345678909"},
        {{1, "X", RegraLC::SoDigitos, 6}, "3.3.90.30.16", "339030"},
        {{1, "X", RegraLC::UmaLinha}, "ASSESSOR\r\nJURÍDICO\t", "ASSESSOR JURÍDICO"},
        {{1, "X", RegraLC::Apara}, "  DOE  ", "DOE"},
        {{1, "X", RegraLC::Valor, 2}, "1234.5", "1234,50"},
        {{1, "X", RegraLC::Valor, 2}, "-0,125", "-0,13"},
        {{1, "X", RegraLC::Valor, 2}, "", "0,00"},
        {{1, "X", RegraLC::Vazio}, "ignorado", ""},
        {{1, "N", RegraLC::Fixo}, "ignorado", "N"},
    };
    // The message carries the input and the rule number because all rows share this one check, and
    // a failing row does not stop the others.
    for (const Caso &c : casos)
        EXPECT_EQ(aplicaRegra(c.campo, q(c.entrada)), q(c.esperado)) << c.entrada << " regra " << int(c.campo.regra);
    // Empty text counts as zero under Valor, but text that is not a number must throw, so bad data
    // cannot reach the file disguised as "0,00".
    EXPECT_THROW(aplicaRegra({1, "X", RegraLC::Valor, 2}, QStringLiteral("abc")), ErroApp);
}

TEST(FormatoLicitacon, ValoresComoOBancoEntrega)
{
    // Day and month are padded to two digits, and the day comes first whatever the locale.
    EXPECT_EQ(textoLC(QVariant(QDate(2024, 2, 9))), QStringLiteral("09/02/2024"));
    EXPECT_EQ(textoLC(QVariant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(textoLC(QVariant(3.0)), QStringLiteral("3"));
    // The sum is really 0.30000000000000004 in binary, so the conversion has to round off this
    // noise instead of printing every digit.
    EXPECT_EQ(textoLC(QVariant(0.1 + 0.2)), QStringLiteral("0,3"));
    EXPECT_EQ(textoLC(QVariant(42)), QStringLiteral("42"));
    // A null database value becomes empty text. QString compares null and empty as equal, so this
    // check accepts either.
    EXPECT_EQ(textoLC(QVariant()), QString());
}

TEST(FormatoLicitacon, UmSerializadorParaTodosOsLeiautes)
{
    // Every layout declared: as many fields in a line as the layout has, "|" between them.
    struct Esperado { const char *nome; int campos; } tamanhos[] = {
        {"PESSOAS", 20}, {"COMISSAO", 7}, {"MEMCOMISSAO", 15}, {"LICITACAO", 59}, {"LICITANTE", 10},
        {"DOTACAO_LIC", 6}, {"EVENTO_LIC", 14}, {"DOCUMENTO_LIC", 9}, {"LOTE", 15}, {"ITEM", 31}, {"PROPOSTA", 12}, {"LOTE_PROP", 13},
        {"ITEM_PROP", 17}, {"CONTRATO", 24}, {"DOTACAO_CON", 9}, {"EVENTO_CON", 14}, {"DOCUMENTO_CON", 9}, {"RESPONSAVEL_CON", 14},
        {"LOTE_CON", 8}, {"ITEM_CON", 13}, {"ALTERACAO", 21}};
    for (const Esperado &e : tamanhos) {
        const LayoutLC *l = LayoutsLC::porNome(QString::fromLatin1(e.nome));
        // ASSERT rather than EXPECT, because the lines below dereference the pointer and an
        // unknown name yields nullptr.
        ASSERT_TRUE(l) << e.nome;
        EXPECT_EQ(int(l->campos.size()), e.campos) << e.nome;
        RegistroLC r;
        // Vazio and Fixo fields are left undefined because the serializer fills them without a
        // value from the record. The rest get "1", which is also a valid number and so does not
        // make a Valor field throw.
        for (const CampoLC &c : l->campos)
            if (c.regra != RegraLC::Vazio && c.regra != RegraLC::Fixo) r.define(QString::fromLatin1(c.nome.data(), c.nome.size()), QStringLiteral("1"));
        // A line of n fields has n - 1 separators even when the last fields are empty: PESSOAS,
        // with 20 fields, must give 19.
        EXPECT_EQ(serializaLC(*l, r).count(u'|'), e.campos - 1) << e.nome;
    }
    // The lookup needs the exact name: "LOTES" must not fall back to LOTE, and a miss returns
    // nullptr instead of throwing.
    EXPECT_EQ(LayoutsLC::porNome(QStringLiteral("LOTES")), nullptr);

    // EVENTO_LIC ends with an empty field: the line ends with "|"; MEMCOMISSAO with four.
    RegistroLC ev;
    // These are 13 of the layout's 14 fields; the last one is always empty and needs no value.
    // Defining a field as empty text still counts as setting it, which the serializer requires.
    for (const char *n : {"NR_LICITACAO", "ANO_LICITACAO", "CD_TIPO_MODALIDADE", "SQ_EVENTO", "CD_TIPO_FASE", "CD_TIPO_EVENTO", "DT_EVENTO",
                          "TP_VEICULO_PUBLICACAO", "DS_PUBLICACAO", "TP_DOCUMENTO_AUTOR", "NR_DOCUMENTO_AUTOR", "DT_JULGAMENTO", "TP_RESULTADO"})
        ev.define(QString::fromLatin1(n), QString());
    ev.define(QStringLiteral("NR_LICITACAO"), QStringLiteral("5")).define(QStringLiteral("TP_VEICULO_PUBLICACAO"), QStringLiteral(" DOE "));
    // DOE is the eighth field, so seven bars precede it and six follow, 13 in all. The spaces
    // around it are trimmed.
    EXPECT_EQ(serializaLC(LayoutsLC::EVENTO_LIC(), ev), QStringLiteral("5|||||||DOE||||||"));

    // A line break or a "|" inside a value cannot split the record or shift its columns.
    RegistroLC com;
    for (const char *n : {"NR_COMISSAO", "ANO_COMISSAO", "TP_COMISSAO", "DT_DESIGNACAO", "DT_INICIO_VIGENCIA", "DT_FINAL_VIGENCIA"})
        com.define(QString::fromLatin1(n), QStringLiteral("x"));
    com.define(QStringLiteral("NOME_ARQUIVO_DOCUMENTO"), QStringLiteral("a|b\r\nc"));
    // Each forbidden character turns into one space, so the bar gives one and the CR LF pair gives
    // two.
    EXPECT_EQ(serializaLC(LayoutsLC::COMISSAO(), com), QStringLiteral("x|x|x|x|x|x|a b  c"));

    // Names given in any order land in their layout places; a name given again keeps its last value.
    RegistroLC foraDeOrdem;
    foraDeOrdem.define(QStringLiteral("NOME_ARQUIVO_DOCUMENTO"), QStringLiteral("doc"));
    // Each value is the first two letters of its field name, so the expected line shows which name
    // filled each place.
    for (const char *n : {"DT_FINAL_VIGENCIA", "TP_COMISSAO", "NR_COMISSAO", "DT_INICIO_VIGENCIA", "ANO_COMISSAO", "DT_DESIGNACAO"})
        foraDeOrdem.define(QString::fromLatin1(n), QString::fromLatin1(n).left(2));
    // Replaces the "NR" stored by the loop, so the line must start with 7.
    foraDeOrdem.define(QStringLiteral("NR_COMISSAO"), QStringLiteral("7"));
    EXPECT_EQ(serializaLC(LayoutsLC::COMISSAO(), foraDeOrdem), QStringLiteral("7|AN|TP|DT|DT|DT|doc"));

    // A field left unset, or a name the layout does not have, is a fault of the writer.
    RegistroLC falta = com;
    RegistroLC incompleto;
    incompleto.define(QStringLiteral("NR_COMISSAO"), QStringLiteral("1"));
    // Only one of the seven fields is set. The serializer reports the gap instead of writing an
    // empty column.
    EXPECT_THROW(serializaLC(LayoutsLC::COMISSAO(), incompleto), ErroApp);
    // The record was copied from a complete one, so the misspelt name alone causes the error.
    // Defining it is accepted; the check against the layout happens only on serializing.
    falta.define(QStringLiteral("NR_COMISAO"), QStringLiteral("1"));
    EXPECT_THROW(serializaLC(LayoutsLC::COMISSAO(), falta), ErroApp);
}

TEST(FormatoLicitacon, CabecalhoEBytesDoArquivo)
{
    // The 13-digit number is padded to 14 with a leading zero. The second header field,
    // 01/01/2024, is built from the year alone.
    CabecalhoLC c{QStringLiteral("1234567800019"), QStringLiteral("2024"), QDate(2024, 2, 29), QDate(2024, 3, 5), q("PREFEITURA DE SÃO JOÃO")};
    EXPECT_EQ(linhaCabecalhoLC(c, 0), q("01234567800019|01/01/2024|29/02/2024|05/03/2024|PREFEITURA DE SÃO JOÃO|0"));
    // An 18-digit number is cut to its first 14 digits, so the header field keeps its fixed width.
    c.cnpj = QStringLiteral("123456789012345678");
    EXPECT_TRUE(linhaCabecalhoLC(c, 7).startsWith(QStringLiteral("12345678901234|")));
    EXPECT_TRUE(linhaCabecalhoLC(c, 7).endsWith(QStringLiteral("|7")));

    // Header only: no line break at all. Records: CR LF between lines, none after the last;
    // one byte per character (code page 1252).
    EXPECT_FALSE(conteudoArquivoLC(c, {}).contains('\n'));
    // The header's closing count, 2, comes from the size of this list. Three lines in total need
    // two line breaks.
    const QByteArray b = conteudoArquivoLC(c, {q("A|É"), QStringLiteral("B|C")});
    EXPECT_EQ(b.count("\r\n"), 2);
    EXPECT_FALSE(b.endsWith('\n'));
    // É must be the single byte C9; in UTF-8 it would take two.
    EXPECT_TRUE(b.contains("\r\nA|\xC9\r\nB|C"));
    EXPECT_TRUE(b.startsWith("12345678901234|01/01/2024|29/02/2024|05/03/2024|PREFEITURA DE S\xC3O JO\xC3O|2\r\n"));
}

TEST(FormatoLicitacon, ArquivoReLidoEConferido)
{
    // The folder and its file are deleted when this object goes out of scope, even if a check
    // fails.
    QTemporaryDir d;
    const QString f = d.filePath(QStringLiteral("DOTACAO_LIC.TXT"));
    const CabecalhoLC c{QStringLiteral("1"), QStringLiteral("2024"), QDate(2024, 12, 31), QDate(2024, 12, 31), QStringLiteral("X")};
    gravaArquivoLC(f, conteudoArquivoLC(c, {QStringLiteral("1|2|3|4|5|6"), QStringLiteral("a|b|c|d|e|f")}));
    EXPECT_NO_THROW(verificaArquivoLC(f, LayoutsLC::DOTACAO_LIC()));
    // A line of another field count, a wrong count in the header, a trailing line break.
    for (const QByteArray &ruim : {conteudoArquivoLC(c, {QStringLiteral("1|2|3|4|5")}),
                                   conteudoArquivoLC(c, {QStringLiteral("1|2|3|4|5|6")}).replace("|1\r\n", "|2\r\n"),
                                   conteudoArquivoLC(c, {QStringLiteral("1|2|3|4|5|6")}) + "\r\n"}) {
        // Each bad content breaks one rule alone. The first has five fields where the layout has
        // six, but a correct count; the second announces 2 records and holds 1; the third ends in
        // a line break after otherwise valid content.
        gravaArquivoLC(f, ruim);
        EXPECT_THROW(verificaArquivoLC(f, LayoutsLC::DOTACAO_LIC()), ErroApp) << ruim.constData();
    }
}

TEST(FormatoLicitacon, NomesDeDocumentoFicamNaPasta)
{
    // Accents are reduced to base letters, and a run of two or more dots becomes one underscore,
    // so "../.." gives "___". Device names reserved by Windows get a leading underscore even with
    // an extension; COM10 is not one of them. A name with nothing left becomes "documento". The
    // control-character literal is split in two because "\x01df" would be read as one long hex
    // escape.
    struct Caso { const char *entrada, *esperado; } casos[] = {
        {"Licitacao_2101_1.pdf", "Licitacao_2101_1.pdf"},
        {"Licitacao_2103_1.../../../tmp/fora", "Licitacao_2103_1______tmp_fora"},
        {"Comissao_1_10-2024.a\\b\\c", "Comissao_1_10-2024.a_b_c"},
        {"..", "_"},
        {"../..", "___"},
        {"x.pdf..", "x.pdf_"},
        {"Licitacao_1_2.p\x01" "df\t", "Licitacao_1_2.p_df_"},
        {"C:ata?*.pdf", "C_ata__.pdf"},
        {"Comissão_1.pdf", "Comissao_1.pdf"},
        {"Licitação™.pdf", "Licitacao_.pdf"},
        {"CON.pdf", "_CON.pdf"},
        {"nul", "_nul"},
        {"lpt1.txt", "_lpt1.txt"},
        {"COM10.pdf", "COM10.pdf"},
        {" . ", "documento"},
        {"", "documento"},
    };
    for (const Caso &c : casos) {
        const QString n = nomeArquivoSeguro(q(c.entrada));
        EXPECT_EQ(n, q(c.esperado)) << c.entrada;
        EXPECT_FALSE(n.contains(u'/') || n.contains(u'\\') || n.contains(QStringLiteral(".."))) << c.entrada;
        // Joined to a folder, the name stays in it.
        EXPECT_EQ(QDir::cleanPath(QStringLiteral("/pasta/") + n).section(u'/', 0, -2), QStringLiteral("/pasta")) << c.entrada;
    }
    // The input has 304 characters, and the result is held to 200.
    EXPECT_EQ(nomeArquivoSeguro(QString(300, u'a') + QStringLiteral(".pdf")).size(), 200);

    // Repeated names, ignoring case (Windows folders do), get a number before the extension.
    QSet<QString> usados;
    // The set carries the names already given from call to call, so the results below depend on
    // this order.
    EXPECT_EQ(nomeUnico(QStringLiteral("Licitacao_1_1.pdf"), usados), QStringLiteral("Licitacao_1_1.pdf"));
    EXPECT_EQ(nomeUnico(QStringLiteral("Licitacao_1_1.PDF"), usados), QStringLiteral("Licitacao_1_1_2.PDF"));
    // Both the plain name and the one ending in _2 are taken by now, so the number moves on to 3.
    EXPECT_EQ(nomeUnico(QStringLiteral("Licitacao_1_1.pdf"), usados), QStringLiteral("Licitacao_1_1_3.pdf"));
    // This name was never requested before, but the second call produced it with another case.
    // Generated names must therefore be recorded too, or two documents would share a file.
    EXPECT_EQ(nomeUnico(QStringLiteral("Licitacao_1_1_2.pdf"), usados), QStringLiteral("Licitacao_1_1_2_2.pdf"));
    EXPECT_EQ(nomeUnico(QStringLiteral("semextensao"), usados), QStringLiteral("semextensao"));
    EXPECT_EQ(nomeUnico(QStringLiteral("SEMEXTENSAO"), usados), QStringLiteral("SEMEXTENSAO_2"));
}

TEST(FormatoLicitacon, TiposDeDocumentoECodigos)
{
    const QVariant nulo;
    // Code 01 gives J and 02 gives F, but the foreign flag "S" wins over the code and gives E with
    // person type F. Any other code, or a null one, gives P with no person type. When the last
    // flag is false, both results are empty.
    struct Caso { QVariant codtip, estrangeiro; bool existe; const char *doc, *pessoa; } casos[] = {
        {QStringLiteral("01"), QStringLiteral("N"), true, "J", "J"},
        {QStringLiteral("02"), nulo, true, "F", "F"},
        {QStringLiteral("01"), QStringLiteral("S"), true, "E", "F"},
        {QStringLiteral("03"), QStringLiteral("N"), true, "P", ""},
        {nulo, nulo, true, "P", ""},
        {nulo, nulo, false, "", ""},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(tipoDocumentoLC(c.codtip, c.estrangeiro, c.existe), QString::fromLatin1(c.doc)) << c.doc;
        EXPECT_EQ(tipoPessoaLC(c.codtip, c.estrangeiro, c.existe), QString::fromLatin1(c.pessoa)) << c.doc;
    }
    // Spaces are removed from the code before the search, inside it as well as around it.
    EXPECT_TRUE(ocorreEm(QStringLiteral(" P RD"), QStringLiteral("PRD,PRI")));
    // The search is for a substring, not a whole list item, so AD is found within ADH.
    EXPECT_TRUE(ocorreEm(QStringLiteral("AD"), QStringLiteral("ADH")));
    // A blank code needs its own answer, since an empty string is contained in every string.
    EXPECT_FALSE(ocorreEm(QStringLiteral("  "), QStringLiteral("PRD,PRI")));
    EXPECT_FALSE(ocorreEm(QStringLiteral("CNV"), QStringLiteral("PRD,PRI")));
    EXPECT_EQ(codigoEventoLC(QStringLiteral("RCL___")), QStringLiteral("RCL"));
    // Underscores are filler and are dropped, so a code made only of them comes out empty; longer
    // codes are cut to three letters.
    EXPECT_EQ(codigoEventoLC(QStringLiteral("___")), QString());
    EXPECT_EQ(codigoEventoLC(QStringLiteral("HOMOLOGACAO")), QStringLiteral("HOM"));
}
