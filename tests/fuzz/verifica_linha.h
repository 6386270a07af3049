#pragma once
// What must hold for any input of the import's line reader, whatever the bytes: it never
// crashes, and a line it accepts gives back exactly what the line holds (every amount equals
// its digits with its sign, every date is a real date or zeros, the text decodes and encodes
// back to the same bytes). Shared by the fuzz target and the regression test of its cases.
#include "cp1252.h"
#include "leiautes.h"
#include "leiautes_anteriores.h"
#include "linhaimportacao.h"
#include <QByteArray>
#include <cstdlib>

namespace fuzz {

// The layouts the import reads, chosen by the first byte of an input.
inline const pad::Leiaute *const leiautes[] = {&pad::IMP_BAL_REC, &pad::IMP_RECEITA, &pad::IMP_BAL_VER, &pad::BVMOVANT_2024,
                                               &pad::EMPENHO_2024, &pad::LIQUIDAC_2024, &pad::PAGAMENT_2024, &pad::ORGAO_2024,
                                               &pad::UNIORCAM_2024, &pad::PROJATIV_2024, &pad::RUBRICA_2024, &pad::SUBFUNCAO_2024};
inline constexpr int quantidade = int(sizeof(leiautes) / sizeof(leiautes[0]));

// Returns a description of the broken property ("" when all holds).
inline QString verificaLinhaAceita(const pad::Leiaute &l, const pad::LinhaArquivo &d)
{
    if (!pad::ProblemasDaLinha(l, QStringLiteral("F.TXT"), d).isEmpty()) return {};
    const pad::LeituraPAD r(l, d.texto);
    if (!r.tamanhoCerto()) return QStringLiteral("linha aceita com tamanho errado");
    if (Cp1252::decodifica(Cp1252::codifica(d.texto)) != d.texto) return QStringLiteral("texto não volta aos mesmos bytes");
    for (int i = 0; i < l.quantidade; ++i) {
        const pad::Campo &c = l[i];
        const QString t = r[c.nome];
        if (c.tipo == pad::Tipo::W || c.tipo == pad::Tipo::V) {
            Currency v;
            try {
                v = r.valor(c.nome);
            } catch (...) {
                return QStringLiteral("valor aceito e não lido: ") + t;
            }
            const bool negativo = t.startsWith(u'-') || (c.tipo == pad::Tipo::V && i + 1 < l.quantidade && l[i + 1].tipo == pad::Tipo::S &&
                                                         r[l[i + 1].nome] == u"-");
            const QString digitos = t.startsWith(u'-') ? t.mid(1) : t;
            const qint64 centavos = digitos.toLongLong();
            const Currency esperado = Currency::fromRaw((negativo ? -centavos : centavos) * 100);
            if (v != esperado) return QStringLiteral("valor lido diferente da linha: ") + t;
        } else if (c.tipo == pad::Tipo::D) {
            if (t != QString(8, u'0') && !r.data(c.nome).isValid()) return QStringLiteral("data aceita e inválida: ") + t;
        }
    }
    return {};
}

// One input: the first byte picks the layout and the mode (a whole file, or one bare line).
inline QString verifica(const QByteArray &entrada)
{
    if (entrada.isEmpty()) return {};
    const auto b0 = static_cast<unsigned char>(entrada[0]);
    const pad::Leiaute &l = *leiautes[(b0 & 0x7F) % quantidade];
    const QByteArray resto = entrada.mid(1);
    if (b0 & 0x80) return verificaLinhaAceita(l, {1, Cp1252::decodifica(resto)});
    const pad::ArquivoLido a = pad::LeArquivoTribunal(QStringLiteral("F.TXT"), resto);
    (void)pad::ValidaArquivoAnt(a.cabecalho, QStringLiteral("F.TXT"), QStringLiteral("99999001000159"), 2023);
    for (const pad::LinhaArquivo &d : a.detalhes)
        if (const QString p = verificaLinhaAceita(l, d); !p.isEmpty()) return p;
    return {};
}

} // namespace fuzz
