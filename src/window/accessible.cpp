// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/accessible.h"

#include "window/clicklabel.h"
#include "window/gauge.h"
#include "window/imageview.h"

#include <QAccessibleWidget>

namespace {

// Describes three controls to assistive technology. Qt calls the installed factory with a class
// name and an object, controlInterface() wraps the object in the matching adapter, and the adapter
// reads texts and values from the live widget when asked. Actions go the other way: a press
// requested by a reader becomes the signal that the control emits for the mouse or keyboard, so
// the same handlers run.
class PictureAccessible : public QAccessibleWidget {
  public:
    // The role is fixed here, while the actions are worked out at each request. A view must
    // therefore be made activatable before its interface is first created to be seen as a button.
    explicit PictureAccessible(ImageView* view)
        : QAccessibleWidget(view, view->activatable() ? QAccessible::Button : QAccessible::Graphic) {}
    ImageView* view() const { return static_cast<ImageView*>(widget()); }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (view()->activatable()) names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction() && view()->activatable())
            emit view()->clicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

class FieldAccessible : public QAccessibleWidget {
  public:
    explicit FieldAccessible(ClickLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}
    ClickLabel* label() const { return static_cast<ClickLabel*>(widget()); }
    // With the name "Speed" and the text "40" the reader gets "Speed: 40". If one of the two is
    // empty the other stands alone, without the colon.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return label()->text();
        // The name says what the field is and, as a reader reads no value of a button, what it holds.
        if (t == QAccessible::Name) {
            const QString name = label()->accessibleName(), text = label()->text();
            if (name.isEmpty() || text.isEmpty()) return name.isEmpty() ? text : name;
            return name + QStringLiteral(": ") + text;
        }
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name == pressAction())
            emit label()->doubleClicked();
        else
            QAccessibleWidget::doAction(name);
    }
};

// A progress bar whose value is the percentage done.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit GaugeAccessible(Gauge* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}
    Gauge* gauge() const { return static_cast<Gauge*>(widget()); }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast is needed because the result is a void pointer: with two base classes the value
        // interface lies at another address than the object's start.
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return gauge()->text();
        return QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return gauge()->progress(); }
    // Readers may look at the progress but not set it; the interface demands the method, so it
    // does nothing.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }
};

// Qt asks with the names of the object's class and then its base classes. A matching name is what
// justifies the static cast, and null leaves the object to other factories.
QAccessibleInterface* controlInterface(const QString& className, QObject* object) {
    if (className == QLatin1String("ImageView"))
        return new PictureAccessible(static_cast<ImageView*>(object));
    if (className == QLatin1String("ClickLabel"))
        return new FieldAccessible(static_cast<ClickLabel*>(object));
    if (className == QLatin1String("Gauge")) return new GaugeAccessible(static_cast<Gauge*>(object));
    return nullptr;
}

} // namespace

void installAccessibleControls() {
    // A local static is initialised once, on the first call, so later controls do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(controlInterface);
        return true;
    }();
    (void)installed;
}
