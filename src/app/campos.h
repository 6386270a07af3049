#pragma once
// The entity field and the group field every work window uses: a code edit, a name label and a
// search button. Leaving the edit validates the code; an unknown code opens the search.
#include <QWidget>

class Conexao;
class QLabel;
class QLineEdit;
class QToolButton;

// Export windows and the accounting sequence: an unknown code is cleared; an entity without
// type is warned about. Report windows: an unknown code stays as typed; the entity's name,
// CNPJ and address are read for the report.
enum class VarianteCampo { Exportacao, Relatorio };

class CampoEmpresa : public QWidget {
    Q_OBJECT
public:
    explicit CampoEmpresa(VarianteCampo variante, QWidget *pai = nullptr);

    void defineConexao(Conexao *c) { m_c = c; }
    VarianteCampo variante() const { return m_variante; }
    QLineEdit *edEmpresa() const { return m_ed; }
    QLabel *lblNome() const { return m_lbl; }
    QToolButton *btnEntidade() const { return m_btn; }

    // The typed code; 0 when empty or not a number.
    int codigo() const;
    void defineCodigo(int codigo);
    void limpa();
    // Enter and Down arrow go to the next control, Up arrow to the previous one (on by default).
    void defineTeclasNavegacao(bool ativas) { m_teclas = ativas; }

    // Report variant: what was read for the report (empty when not found).
    const QString &nome() const { return m_nome; }
    const QString &cgc() const { return m_cgc; }
    const QString &endereco() const { return m_endereco; }
    // Type of the entity last found (null when undefined or none found).
    const QVariant &tipo() const { return m_tipo; }

public slots:
    // The leave-the-field rule of the variant.
    void sair();
    // The search button: on OK the chosen entity fills the field; the focus returns to the edit.
    void pesquisa();

signals:
    // Export variant: the entity exists and has a type (the window's follow-up runs now).
    // Report variant: the entity was read.
    void empresaValidada(int codigo);
    // The field became empty or its code unknown.
    void empresaLimpa();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void sairExportacao(const QString &texto);
    void sairRelatorio(const QString &texto);

    VarianteCampo m_variante;
    Conexao *m_c = nullptr;
    QLineEdit *m_ed;
    QLabel *m_lbl;
    QToolButton *m_btn;
    bool m_teclas = true;
    bool m_ocupado = false;
    QString m_nome, m_cgc, m_endereco;
    QVariant m_tipo;
};

class CampoGrupo : public QWidget {
    Q_OBJECT
public:
    explicit CampoGrupo(QWidget *pai = nullptr);

    void defineConexao(Conexao *c) { m_c = c; }
    QLineEdit *edgrupo() const { return m_ed; }
    QLabel *LBLGRUPO() const { return m_lbl; }
    QToolButton *spGrupo() const { return m_btn; }
    int codigo() const;
    void defineCodigo(int codigo);
    void limpa();
    void defineTeclasNavegacao(bool ativas) { m_teclas = ativas; }

public slots:
    void sair();
    void pesquisa();

signals:
    void grupoValidado(int codigo);
    void grupoLimpo();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    Conexao *m_c = nullptr;
    QLineEdit *m_ed;
    QLabel *m_lbl;
    QToolButton *m_btn;
    bool m_teclas = true;
    bool m_ocupado = false;
};

// The warning for an entity without a type (title "Geração de Arquivos Texto Interrompido!!!").
QString mensagemTipoEntidade();
