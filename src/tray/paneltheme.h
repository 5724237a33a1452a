#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QString>

#include <optional>

// Whether the panel that holds the tray is light or dark, so that what the
// tray icon draws stands out on it. The user may say so (Tray/panel); "auto"
// asks the desktop's colour scheme through the desktop portal and follows its
// changes, and otherwise judges by the application palette's window colour.
class PanelTheme : public QObject
{
    Q_OBJECT

public:
    enum class Choice { Auto, Light, Dark };
    enum class Panel { Light, Dark };

    explicit PanelTheme(QObject *parent = nullptr);

    void setChoice(Choice choice);
    Panel panel() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // panel() may answer differently now.
    void changed();

private slots:
    void portalSettingChanged(const QDBusMessage &message);

private:
    void askPortal();
    void takeScheme(const QVariant &value);

    Choice choice = Choice::Auto;
    // The portal's color-scheme: 0 no preference, 1 dark, 2 light; none without a portal.
    std::optional<int> portalScheme;
};
