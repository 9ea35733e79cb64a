#include "Template.h"

namespace report {

FontChoice TemplateFont::choice() const
{
    FontChoice font;
    font.family = name;
    // The height is minus the size in 96-dpi pixels; sizes are whole points
    // (Arial 10 is saved as -13).
    font.pointSize = std::max(1, qRound(std::abs(heightPx) * 72.0 / 96.0));
    font.bold = style & 1;
    font.italic = style & 2;
    font.underline = style & 4;
    font.strikeOut = style & 8;
    return font;
}

TemplateObject *Template::findObject(const QString &name)
{
    for (TemplatePage &page : pages)
        for (TemplateBand &band : page.bands)
            for (TemplateObject &object : band.objects)
                if (object.name.compare(name, Qt::CaseInsensitive) == 0)
                    return &object;
    return nullptr;
}

bool Template::setMemoText(const QString &name, const QString &text)
{
    TemplateObject *object = findObject(name);
    if (!object || object->kind != ObjectKind::Memo)
        return false;
    object->text = text;
    // What the operator typed is printed as typed, brackets included.
    object->allowExpressions = false;
    object->dataField.clear();
    return true;
}

void AjustaTextoMemoFastReport(Template &report, const QString &componente, const QString &texto)
{
    report.setMemoText(componente, texto);
}

}  // namespace report
