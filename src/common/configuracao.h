#pragma once
// Site settings: values that vary by installation. Defaults are the delivered values;
// an installation overrides them in VOLMACONFIG.INI (section CONFIG) beside BRUM.INI,
// or with environment variables VOLMA_<KEY> (upper case), which win over the file.
// Secrets (database and administrator passwords) are never read from that file in the
// clear: they come from the environment or from a file named by <KEY>_ARQUIVO.
#include <QString>
#include <QStringList>
#include <QMap>

namespace Config {
inline constexpr auto UsuarioBanco = "USUARIO_BANCO";
inline constexpr auto SenhaBanco = "SENHA_BANCO";               // secret
inline constexpr auto SenhaAdministrador = "SENHA_ADMINISTRADOR"; // secret
inline constexpr auto UsuarioAdministrador = "USUARIO_ADMINISTRADOR";
inline constexpr auto ContatoSuporte = "CONTATO_SUPORTE";
inline constexpr auto DominioInterno = "DOMINIO_INTERNO";
inline constexpr auto ModuloServidor = "MODULO_SERVIDOR";
// Municipalities (names as in the parameter MUNICIPIO, comma-separated) whose commitment numbers
// carry the entity code, and whose expense items end in a zero instead of starting with one.
inline constexpr auto MunicipiosEmpenhoPorEntidade = "MUNICIPIOS_EMPENHO_POR_ENTIDADE";
inline constexpr auto MunicipiosRubricaZeroFinal = "MUNICIPIOS_RUBRICA_ZERO_FINAL";
inline constexpr auto ProgramaPrincipal = "PROGRAMA_PRINCIPAL"; // suite programs listed by
inline constexpr auto ProgramaScripts = "PROGRAMA_SCRIPTS";     // getListaProcessosConectados
inline constexpr auto NomeTribunal = "NOME_TRIBUNAL";                  // main window caption
inline constexpr auto DepartamentoContabil = "DEPARTAMENTO_CONTABIL";  // last status bar panel
inline constexpr auto JanelasSemTelemetria = "JANELAS_SEM_TELEMETRIA"; // other modules' window classes
inline constexpr auto Telemetria = "TELEMETRIA";          // S: usage telemetry on (off by default)
inline constexpr auto TelemetriaId = "TELEMETRIA_ID";     // the analytics property's measurement ID
inline constexpr auto TelemetriaHost = "TELEMETRIA_HOST"; // the collection service's address
inline constexpr auto TelemetriaSal = "TELEMETRIA_SAL";   // salt of the user ID hash (else one per installation)
}

class Configuracao {
public:
    // Reads VOLMACONFIG.INI from `pasta` (when present).
    void carregar(const QString &pasta);
    QString valor(const QString &chave) const;
    QStringList lista(const QString &chave) const; // comma-separated values, trimmed
    void define(const QString &chave, const QString &valor) { m_definidos[chave.toUpper()] = valor; }
    static QMap<QString, QString> padroes();

private:
    QMap<QString, QString> m_arquivo;
    QMap<QString, QString> m_definidos;
    QString m_pasta;
};

// The one application-wide settings object.
Configuracao &configuracao();
