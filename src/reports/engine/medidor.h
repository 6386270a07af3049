#pragma once
// Text measuring, kept behind an interface so that page breaking stays a pure function.
#include "modelo.h"
#include <QFont>
#include <QImage>

namespace rel {

class MedidorTexto {
public:
    virtual ~MedidorTexto() = default;
    // Height in mm that `texto` takes in `fonte` when wrapped at `largura` mm.
    virtual double altura(const QString &texto, const Fonte &fonte, double largura) const = 0;
};

// The Qt font of a model font (point size, resolved on the device that paints it).
QFont qfont(const Fonte &f);

// Measures with the real fonts at the resolution the PDF is written in. Needs a QGuiApplication.
class MedidorFonte : public MedidorTexto {
public:
    explicit MedidorFonte(int dpi = 1200);
    double altura(const QString &texto, const Fonte &fonte, double largura) const override;

private:
    QImage m_dispositivo;
    int m_dpi;
};

} // namespace rel
