#pragma once
// The wait window "Aguarde..." that long runs show: a message line, and a progress bar when the
// caller sets the tag to 99 and a maximum above 1.
#include "formbase.h"
#include <QWidget>

class QLabel;
class QProgressBar;

class TfrmAguardeVista : public TForm<QWidget> {
    Q_OBJECT
public:
    static constexpr int TagProgresso = 99;

    explicit TfrmAguardeVista(QWidget *pai = nullptr);
    ~TfrmAguardeVista() override;

    // The wait window that is open, or nullptr.
    static TfrmAguardeVista *atual();

    int tag() const { return m_tag; }
    void defineTag(int tag) { m_tag = tag; }
    void defineMensagem(const QString &texto);
    // Sets the bar (tag 99 only shows it when the maximum is above 1).
    void defineProgresso(int posicao, int maximo);

    QLabel *lblTitulo() const { return m_titulo; }
    QLabel *lblMensagem() const { return m_mensagem; }
    QProgressBar *barra() const { return m_barra; }

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;

private:
    void aplicaRegraBarra();

    int m_tag = 0;
    bool m_cursor = false;
    QLabel *m_titulo;
    QLabel *m_mensagem;
    QProgressBar *m_barra;
};

// Shows a wait window for the life of the object (the run's messages and progress reach it
// through the interaction); frees it on every path.
class AguardeEscopo {
public:
    explicit AguardeEscopo(const QString &mensagem = QStringLiteral("..."), bool comProgresso = false);
    ~AguardeEscopo();
    TfrmAguardeVista *janela() const { return m_janela; }
    AguardeEscopo(const AguardeEscopo &) = delete;
    AguardeEscopo &operator=(const AguardeEscopo &) = delete;

private:
    TfrmAguardeVista *m_janela;
};
