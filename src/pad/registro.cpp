/*
 * Collects the fields of one record in a single string and gives it out only once its length is
 * checked.
 */
#include "registro.h"
#include "erros.h"

Registro::Registro(QString arquivo, int tamanho) : m_arquivo(std::move(arquivo)), m_tamanho(tamanho)
{
    if (m_tamanho > 0) m_texto.reserve(m_tamanho);
}

QString Registro::texto() const
{
    // Zero counts as a stated length; only a negative one skips the check.
    if (m_tamanho >= 0 && m_texto.size() != m_tamanho)
        throw ErroApp(QStringLiteral("Registro do arquivo %1 com %2 caracteres; o leiaute pede %3.")
                          .arg(m_arquivo)
                          .arg(m_texto.size())
                          .arg(m_tamanho));
    return m_texto;
}
