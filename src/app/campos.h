#pragma once
// The entity field and the group field every work window uses: a code edit, a name label and a
// search button. Leaving the edit validates the code; an unknown code opens the search.
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class Conexao;
class QLabel;
class QLineEdit;
class QToolButton;

// Export windows and the accounting sequence: an unknown code is cleared; an entity without
// type is warned about. Report windows: an unknown code stays as typed; the entity's name,
// CNPJ and address are read for the report.
enum class VarianteCampo { Exportacao, Relatorio };

// What both fields share: the code edit, the search button, the name label, the keys and the
// leave-the-field trigger. Each field says what leaving and searching mean.
class CampoCodigo : public QWidget {
    Q_OBJECT
public:
    void defineConexao(Conexao *c) { m_c = c; }
    // The typed code; 0 when empty or not a number.
    int codigo() const;
    void defineCodigo(int codigo);
    // Enter and Down arrow go to the next control, Up arrow to the previous one (on by default).
    void defineTeclasNavegacao(bool ativas) { m_teclas = ativas; }

public slots:
    // The leave-the-field rule of the field.
    virtual void sair() = 0;
    // The search button: on OK the chosen row fills the field; the focus returns to the edit.
    virtual void pesquisa() = 0;

protected:
    CampoCodigo(const QString &nomeEdit, const QString &nomeBotao, const QString &nomeRotulo, QWidget *pai);
    bool eventFilter(QObject *o, QEvent *e) override;
    // Runs a search window; `escolhe` returns the chosen code and name, or nothing on cancel.
    // The focus returns to the edit on a choice, and on cancel too unless the search was opened
    // by leaving the field with an unknown code (the user goes where they were going).
    void executaPesquisa(const std::function<std::optional<std::pair<int, QString>>()> &escolhe);
    // Leaving the field with a code that does not exist: says so (once for the same text),
    // then offers the search.
    void codigoDesconhecido(const QString &mensagem);

    Conexao *m_c = nullptr;
    QLineEdit *m_ed;
    QLabel *m_lbl;
    QToolButton *m_btn;
    bool m_teclas = true;
    bool m_ocupado = false; // the focus moves around while the search is up
    bool m_aoSair = false;  // the search was opened by leaving the field
    QString m_recusado;     // the unknown code already reported
};

class CampoEmpresa : public CampoCodigo {
    Q_OBJECT
public:
    explicit CampoEmpresa(VarianteCampo variante, QWidget *pai = nullptr);

    VarianteCampo variante() const { return m_variante; }
    QLineEdit *edEmpresa() const { return m_ed; }
    QLabel *lblNome() const { return m_lbl; }
    QToolButton *btnEntidade() const { return m_btn; }
    void limpa();

    // Report variant: what was read for the report (empty when not found).
    const QString &nome() const { return m_nome; }
    const QString &cgc() const { return m_cgc; }
    const QString &endereco() const { return m_endereco; }
    // Type of the entity last found (null when undefined or none found).
    const QVariant &tipo() const { return m_tipo; }

public slots:
    void sair() override;
    void pesquisa() override;

signals:
    // Export variant: the entity exists and has a type (the window's follow-up runs now).
    // Report variant: the entity was read.
    void empresaValidada(int codigo);
    // The field became empty or its code unknown.
    void empresaLimpa();

private:
    void sairExportacao(const QString &texto);
    void sairRelatorio(const QString &texto);

    VarianteCampo m_variante;
    QString m_nome, m_cgc, m_endereco;
    QVariant m_tipo;
};

class CampoGrupo : public CampoCodigo {
    Q_OBJECT
public:
    explicit CampoGrupo(QWidget *pai = nullptr);

    QLineEdit *edgrupo() const { return m_ed; }
    QLabel *LBLGRUPO() const { return m_lbl; }
    QToolButton *spGrupo() const { return m_btn; }
    void limpa();

public slots:
    void sair() override;
    void pesquisa() override;

signals:
    void grupoValidado(int codigo);
    void grupoLimpo();
};

// The warning for an entity without a type (title "Geração de Arquivos Texto Interrompido!!!").
QString mensagemTipoEntidade();
