/*
 * Builds a form's components from a JSON layout file and sets their properties, events and
 * references. After run() has checked the file, apply() and create() call each other down the
 * tree, each object's own properties and events coming before its children. References to other
 * components are only queued during that walk and written once every name is known; then the
 * controls get Loaded() and the tab order is set. The form must have its handlers registered
 * beforehand, because events are bound by name during the walk.
 */
#include "FormReader.h"

#include "ClassRegistry.h"
#include "TForm.h"
#include "TPicture.h"
#include "TabOrder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Thrown by the value converters, which know only what they expected; applyProperties() catches it
// and adds the file, component and property.
class FieldError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A class's property of a name, looked up once per class and name: a
// layout names the same few properties on dozens of controls of a class.
// Components are made on the main thread only. An invalid property for a
// name that is none.
QMetaProperty propertyNamed(const QMetaObject *meta, const QString &name)
{
    static QHash<const QMetaObject *, QHash<QString, QMetaProperty>> known;
    QHash<QString, QMetaProperty> &ofClass = known[meta];
    const auto found = ofClass.constFind(name);
    if (found != ofClass.cend())
        return *found;
    // An exact match: no property is spelt with the '?' that stands for a
    // character beyond Latin-1.
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    if (index < 0)
        return QMetaProperty(); // not kept: the names of bad data are not bounded
    return *ofClass.insert(name, meta->property(index));
}

// A property that points to another component, kept until the whole tree exists, since its target
// may stand later in the file than the object naming it.
struct PendingReference
{
    QObject *object;
    QMetaProperty property;
    QString target;
};

class Loader
{
public:
    Loader(TForm *form, QString path) : m_form(form), m_path(std::move(path)) { }

    void run();

private:
    [[noreturn]] void fail(const QObject *object, const QString &property, const QString &problem) const;
    void apply(QObject *object, const QJsonObject &desc);
    QObject *create(const QJsonObject &desc, QObject *container);
    void applyProperties(QObject *object, const QJsonObject &properties);
    void bindEvents(QObject *object, const QJsonObject &events);
    void writeValue(QObject *object, const QMetaProperty &property, const QJsonValue &value);
    void resolveReferences();
    QObject *findComponent(const QString &name) const;

    QString translated(const QMetaProperty &property, const QString &text) const;

    TForm *m_form;
    QString m_path;
    QByteArray m_context; // the window's name, under which its texts are translated
    QList<PendingReference> m_references;
    // In creation order: the form first, and a parent before its children.
    QList<QObject *> m_created;
    QHash<QString, QObject *> m_byName; // case-folded names, as components are found regardless of case
};

QString describe(const QObject *object)
{
    const QString name = object->objectName().isEmpty() ? QStringLiteral("(unnamed)") : object->objectName();
    return QStringLiteral("%1 (%2)").arg(name, QString::fromLatin1(object->metaObject()->className()));
}

// Gives for example "path: Ok (TRadioButton): property Checked: expected true or false". The
// component is left out when object is null, the property when its name is empty.
void Loader::fail(const QObject *object, const QString &property, const QString &problem) const
{
    QString text = m_path + QStringLiteral(": ");
    if (object)
        text += describe(object) + QStringLiteral(": ");
    if (!property.isEmpty())
        text += QStringLiteral("property %1: ").arg(property);
    throw FormError((text + problem).toStdString());
}

void Loader::run()
{
    // A device or a pipe in the file's place would block the open or never
    // end the read.
    const QFileInfo info(m_path);
    // A missing file passes this test and fails at open() instead, whose error text gives the
    // reason.
    if (info.exists() && !info.isFile())
        fail(nullptr, {}, QStringLiteral("cannot read the layout: not a regular file"));
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        fail(nullptr, {}, QStringLiteral("cannot read the layout: %1").arg(file.errorString()));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        fail(nullptr, {},
             QStringLiteral("not valid layout data at offset %1: %2")
                 .arg(parseError.offset)
                 .arg(parseError.errorString()));
    if (!doc.isObject())
        fail(nullptr, {}, QStringLiteral("the layout must be one JSON object"));
    const QJsonObject root = doc.object();
    const QString rootClass = root.value(QStringLiteral("class")).toString();
    // The form's own class must match, so a layout for its base class is refused too. A missing
    // class entry reads as empty text and also ends here.
    if (rootClass.compare(QLatin1String(m_form->metaObject()->className()), Qt::CaseInsensitive) != 0)
        fail(nullptr, {},
             QStringLiteral("the layout describes class \"%1\", not %2")
                 .arg(rootClass, QLatin1String(m_form->metaObject()->className())));

    // The name has to be set first: m_context and the form's entry in m_byName are taken from it,
    // and apply() needs both from its first translated text or child.
    m_form->setObjectName(root.value(QStringLiteral("name")).toString());
    m_context = m_form->objectName().toUtf8();
    m_form->BeginLoading();
    m_created.append(m_form);
    // With the form itself in the table, no child can take its name and a reference can point to
    // it.
    m_byName.insert(m_form->objectName().toCaseFolded(), m_form);
    apply(m_form, root);
    resolveReferences();
    // Runs only after the references are written, so a control finds its linked components in
    // place. Components that are not controls are skipped.
    for (QObject *object : std::as_const(m_created))
        if (auto *control = qobject_cast<TControl *>(object))
            control->Loaded();
    // Comes last because it sorts by the TabOrder of controls that must all exist by now. The
    // result is null when no control accepts the Tab key, which leaves the form without an initial
    // focus.
    m_form->SetInitialFocus(TabOrder::apply(m_form->ClientArea()));
}

void Loader::apply(QObject *object, const QJsonObject &desc)
{
    // One pass over the entries, which the checks and the reads share.
    QJsonObject properties, events;
    QJsonArray children;
    // QJsonObject hands out its keys sorted, "children" before "events" before "properties".
    // Acting inside the loop would therefore create the children first, so the loop only collects
    // and the work follows in the needed order.
    for (auto it = desc.begin(); it != desc.end(); ++it) {
        const QString key = it.key();
        if (key == QLatin1String("properties"))
            properties = it.value().toObject();
        else if (key == QLatin1String("events"))
            events = it.value().toObject();
        else if (key == QLatin1String("children"))
            children = it.value().toArray();
        else if (key != QLatin1String("class") && key != QLatin1String("name"))
            fail(object, {}, QStringLiteral("unknown entry \"%1\"").arg(key));
    }
    applyProperties(object, properties);
    bindEvents(object, events);
    for (const QJsonValue &child : std::as_const(children))
        create(child.toObject(), object);
}

// Checks class and name before calling the factory, so a refused child is never constructed. Those
// errors name the container, as the child does not exist yet.
QObject *Loader::create(const QJsonObject &desc, QObject *container)
{
    const QString className = desc.value(QStringLiteral("class")).toString();
    const QString name = desc.value(QStringLiteral("name")).toString();
    const ClassRegistry::Factory factory = ClassRegistry::find(className);
    if (!factory)
        fail(container, {}, QStringLiteral("child \"%1\" has unknown class \"%2\"").arg(name, className));
    if (name.isEmpty())
        fail(container, {}, QStringLiteral("a child of class %1 has no name").arg(className));
    // Names are unique across the whole window, not just among siblings, and case does not tell
    // them apart: "Ok" and "OK" both become "ok", so the second is refused.
    const QString key = name.toCaseFolded();
    if (m_byName.contains(key))
        fail(container, {}, QStringLiteral("a component named \"%1\" exists already").arg(name));

    QObject *object = nullptr;
    try {
        // Lives exactly as long as the factory call. As an unnamed temporary it would be gone
        // before the constructor runs.
        const TControl::MakeLoading loading;
        object = factory(m_form, container);
    } catch (const std::exception &e) {
        // A control nested in something that holds no controls ends here, because
        // ClassRegistry::containerWidget() throws for such a container.
        fail(container, {}, QStringLiteral("cannot place %1: %2").arg(name, QString::fromUtf8(e.what())));
    }
    object->setObjectName(name);
    if (auto *control = qobject_cast<TControl *>(object))
        control->BeginLoading();
    m_created.append(object);
    // Entered before apply() descends, so that a nested child cannot reuse this name.
    m_byName.insert(key, object);
    apply(object, desc);
    return object;
}

void Loader::applyProperties(QObject *object, const QJsonObject &properties)
{
    // Looked up by name rather than by walking the hundred properties every
    // widget has; written in the order the classes declare them, as a setter
    // may rely on an earlier one. A name that is no property is reported
    // after the others are written, as a bad value among them comes first.
    struct Write
    {
        QMetaProperty property;
        QJsonValue value;
    };
    const QMetaObject *meta = object->metaObject();
    QVarLengthArray<Write, 16> writes;
    QString unknown;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QMetaProperty property = propertyNamed(meta, it.key());
        if (property.isValid())
            writes.append({property, it.value()});
        else if (unknown.isEmpty())
            unknown = it.key();
    }
    // Property indexes count from the base class upwards, so inherited properties are written
    // before a class's own. On a TForm, Caption is written before ClientWidth, whatever order the
    // file has them in.
    std::sort(writes.begin(), writes.end(),
              [](const Write &a, const Write &b) { return a.property.propertyIndex() < b.property.propertyIndex(); });
    for (const Write &write : writes) {
        try {
            writeValue(object, write.property, write.value);
        } catch (const std::exception &e) {
            // Also catches what a setter or a picture load throws, so those errors get their place
            // in the layout as well.
            fail(object, QString::fromLatin1(write.property.name()), QString::fromUtf8(e.what()));
        }
    }
    if (!unknown.isEmpty())
        fail(object, unknown, QStringLiteral("no such property"));
}

void Loader::bindEvents(QObject *object, const QJsonObject &events)
{
    for (auto it = events.begin(); it != events.end(); ++it) {
        const QMetaObject *meta = object->metaObject();
        const int index = meta->indexOfProperty(it.key().toLatin1().constData());
        // The type test keeps a plain property such as Caption from being bound as an event. Only
        // events declared with Q_PROPERTY are found: TForm's OnClose is not, so it is reported as
        // no such event.
        if (index < 0 || meta->property(index).metaType() != QMetaType::fromType<TNotifyEvent>())
            fail(object, it.key(), QStringLiteral("no such event"));
        const QString handlerName = it.value().toString();
        // Handlers come from the form even when the event belongs to a nested component. The
        // function is copied, so registering another under the same name later does not change
        // this binding.
        TNotifyEvent handler = m_form->Handler(handlerName);
        if (!handler)
            fail(object, it.key(), QStringLiteral("the window has no handler \"%1\"").arg(handlerName));
        meta->property(index).write(object, QVariant::fromValue(handler));
    }
}

int integerOf(const QJsonValue &value)
{
    // Range first: converting a number beyond int is undefined.
    const double d = value.toDouble();
    if (!value.isDouble() || !(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
        || d != std::trunc(d))
        throw FieldError("expected a whole number from -2147483648 to 2147483647");
    return static_cast<int>(d);
}

// A colour as a number: 0x00BBGGRR, or a system colour with the top bit
// set, written unsigned or as the negative number it is when signed.
TColor colourOf(const QJsonValue &value)
{
    if (value.isString())
        return TColor::FromName(value.toString());
    const double d = value.toDouble();
    if (!value.isDouble() || !(d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<quint32>::max())
        || d != std::trunc(d))
        throw FieldError("expected a colour name or a whole number from -2147483648 to 4294967295");
    // Converting a negative double straight to an unsigned type is undefined, so it goes through
    // qint64, where the wrap is well defined: -2147483633 and 2147483663 both become 0x8000000F.
    return TColor(static_cast<quint32>(static_cast<qint64>(d)));
}

QString stringOf(const QJsonValue &value)
{
    if (!value.isString())
        throw FieldError("expected a text");
    return value.toString();
}

// A flag type takes a list of names, any other enum a single name. Values are combined with OR, so
// two flags worth 1 and 4 give 5, a repeated name changes nothing and an empty list gives 0.
int enumValueOf(const QMetaEnum &enumerator, const QJsonValue &value)
{
    QStringList names;
    if (enumerator.isFlag()) {
        if (!value.isArray())
            throw FieldError("expected a list of names");
        for (const QJsonValue &v : value.toArray())
            names.append(stringOf(v));
    } else {
        names.append(stringOf(value));
    }
    int result = 0;
    for (const QString &name : names) {
        bool ok = false;
        const int v = enumerator.keyToValue(name.toLatin1().constData(), &ok);
        if (!ok)
            throw FieldError(QStringLiteral("unknown value \"%1\" for %2")
                                 .arg(name, QLatin1String(enumerator.name()))
                                 .toStdString());
        result |= v;
    }
    return result;
}

// Converts strictly by the property's type, so that a wrong JSON type is an error instead of a
// silent QVariant conversion. Pointer properties return early: a picture is loaded on the spot,
// any other reference waits for resolveReferences().
void Loader::writeValue(QObject *object, const QMetaProperty &property, const QJsonValue &value)
{
    const QMetaType type = property.metaType();
    QVariant variant;
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        if (type == QMetaType::fromType<TPicture *>()) {
            // The component's existing TPicture is filled rather than replaced, so this property
            // is read and never written. This test must precede the queueing below, which would
            // take the file name for a component's name.
            property.read(object).value<TPicture *>()->LoadFromFile(stringOf(value));
            return;
        }
        m_references.append({object, property, stringOf(value)});
        return;
    }
    if (property.isEnumType()) {
        int v = enumValueOf(property.enumerator(), value);
        // QVariant copies the enum's bytes from &v, so an enum used as a property must be as wide
        // as an int.
        variant = QVariant(type, &v);
    } else if (type == QMetaType::fromType<TColor>()) {
        variant = QVariant::fromValue(colourOf(value));
    } else if (type == QMetaType::fromType<TNotifyEvent>()) {
        throw FieldError("an event is bound under \"events\"");
    } else {
        // Only built-in types have constant ids that can serve as case labels; TColor and
        // TNotifyEvent are registered at run time and are therefore compared above.
        switch (type.id()) {
        case QMetaType::Bool:
            if (!value.isBool())
                throw FieldError("expected true or false");
            variant = value.toBool();
            break;
        case QMetaType::Int:
            variant = integerOf(value);
            break;
        case QMetaType::UChar: {
            const int v = integerOf(value);
            // Tested before narrowing, as 256 cast to uchar would turn into 0.
            if (v < 0 || v > 255)
                throw FieldError("expected a number from 0 to 255");
            variant = QVariant::fromValue(static_cast<uchar>(v));
            break;
        }
        case QMetaType::QString:
            variant = translated(property, stringOf(value));
            break;
        case QMetaType::QStringList: {
            if (!value.isArray())
                throw FieldError("expected a list of lines");
            QStringList lines;
            // Each line is looked up on its own, so a translation has to exist per line, not for
            // the whole list.
            for (const QJsonValue &line : value.toArray())
                lines.append(translated(property, stringOf(line)));
            variant = lines;
            break;
        }
        default:
            throw FieldError(QStringLiteral("layout data cannot set a value of type %1")
                                 .arg(QLatin1String(type.name()))
                                 .toStdString());
        }
    }
    if (!property.isWritable() || !property.write(object, variant))
        throw FieldError("the property cannot be set");
}

// The visible texts of the layout data are written in English and shown in
// the user's language: one lookup each, in the window's context.
QString Loader::translated(const QMetaProperty &property, const QString &text) const
{
    // Built once, on first use. The list is split at commas without trimming, so a space beside a
    // comma would become part of a property name and stop it matching.
    static const QSet<QByteArray> textProperties = [] {
        const QList<QByteArray> names = QByteArray(VARN_FORM_TEXT_PROPERTIES).split(',');
        return QSet<QByteArray>(names.begin(), names.end());
    }();
    // The match is on the property name alone, whatever the class. fromRawData() borrows the
    // characters without copying, which is enough for a key used only in this lookup.
    if (text.isEmpty() || !textProperties.contains(QByteArray::fromRawData(property.name(), qstrlen(property.name()))))
        return text;
    // Falls back to the English text itself when no translation is installed for it.
    return QCoreApplication::translate(m_context.constData(), text.toUtf8().constData());
}

QObject *Loader::findComponent(const QString &name) const { return m_byName.value(name.toCaseFolded()); }

// Needs the finished m_byName, so it runs after the whole tree is built; a reference may then
// point forwards, backwards or to the form itself.
void Loader::resolveReferences()
{
    for (const PendingReference &ref : std::as_const(m_references)) {
        QObject *target = findComponent(ref.target);
        const QString propertyName = QString::fromLatin1(ref.property.name());
        if (!target)
            fail(ref.object, propertyName, QStringLiteral("no component named \"%1\"").arg(ref.target));
        // The variant below is made from the raw pointer, which nothing converts, so the class
        // must be checked first. Derived classes are accepted. A property type without a
        // meta-object gives null here and skips the check.
        const QMetaObject *wanted = ref.property.metaType().metaObject();
        if (wanted && !target->metaObject()->inherits(wanted))
            fail(ref.object, propertyName,
                 QStringLiteral("\"%1\" is not a %2").arg(ref.target, QLatin1String(wanted->className())));
        // Every component's QObject part sits at the start of the object,
        // so the pointer stored in the variant is the right one.
        if (!ref.property.write(ref.object, QVariant(ref.property.metaType(), &target)))
            fail(ref.object, propertyName, QStringLiteral("cannot refer to \"%1\"").arg(ref.target));
    }
}

} // namespace

// The Loader is a temporary, so its name table and pending references last for one load only.
void FormReader::load(TForm *form, const QString &path) { Loader(form, path).run(); }

// Uses the window's object name as context, the same one its layout texts are translated under, so
// the window must have been named before, as load() does.
QString FormReader::text(const QObject *window, const char *source)
{
    return QCoreApplication::translate(window->objectName().toUtf8().constData(), source);
}
