// The settings window against the fake Jira, through its keys and clicks: pages chosen by keyboard and
// remembered, Escape and Ctrl+W closing it (an open dialog first), a URL pasted from the browser cut
// to the server's address, the server's own token page offered for its version, the pinned
// certificate shown and forgotten, the URL field first on a fresh machine, Tab through each page in
// reading order with every control named and described.

#include "Fixtures.h"
#include "OpenedUrls.h"
#include "QuickHarness.h"
#include "app/ApplicationShell.h"
#include "ui/list/ContentController.h"
#include "ui/settings/ServerProbe.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QScopeGuard>

using namespace Qt::StringLiterals;

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        requireSealedSession();
        ApplicationShell::setUpApplication();
    }
    void init() { Quick::failOnAnyWarning(); }

    void baseAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("an issue, context path kept") << u"https://jira.corp/jira/browse/PLAT-1"_s
                                                     << u"https://jira.corp/jira"_s;
        QTest::newRow("the dashboard") << u"https://jira.corp/secure/Dashboard.jspa"_s << u"https://jira.corp"_s;
        QTest::newRow("query and fragment") << u"https://jira.corp:8443/jira/browse/PLAT-1?focusedId=3#comment-3"_s
                                            << u"https://jira.corp:8443/jira"_s;
        QTest::newRow("a board") << u"https://jira.corp/secure/RapidBoard.jspa?rapidView=7"_s << u"https://jira.corp"_s;
        QTest::newRow("a project page") << u"https://jira.corp/tools/jira/projects/PLAT/issues/PLAT-1"_s
                                        << u"https://jira.corp/tools/jira"_s;
        QTest::newRow("http kept") << u"http://jira.corp/browse/PLAT-1"_s << u"http://jira.corp"_s;
        QTest::newRow("a trailing slash") << u"https://jira.corp/jira/"_s << u"https://jira.corp/jira"_s;
        QTest::newRow("a name and password dropped") << u"https://me:secret@jira.corp/browse/X-1"_s
                                                     << u"https://jira.corp"_s;
        QTest::newRow("a context path like a page") << u"https://jira.corp/issues-tracker"_s
                                                    << u"https://jira.corp/issues-tracker"_s;
        QTest::newRow("the base already") << u"https://jira.corp"_s << u"https://jira.corp"_s;
        QTest::newRow("no scheme: as typed") << u"jira.corp/browse/PLAT-1"_s << u"jira.corp/browse/PLAT-1"_s;
        QTest::newRow("not a URL: as typed") << u"ftp://jira.corp/browse/X"_s << u"ftp://jira.corp/browse/X"_s;
    }
    void baseAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(ServerProbe::baseAddress(typed), kept);
    }

    // Pasted from the browser, then left with Tab: the field holds the server's address, and says what
    // it kept; http stays, with its warning.
    void pastedURLIsCut()
    {
        JiraFixture fixture;
        QVERIFY(fixture.isReady());
        SettingsWindowHarness window(fixture.settings());
        QVERIFY(window.open());
        const QString base = fixture.jira().url().toString();
        QQuickItem *url = window.item(u"urlField"_s);
        url->forceActiveFocus();
        QTest::keySequence(window.window(), QKeySequence::SelectAll);
        Quick::keyClicks(window.window(), base + u"/browse/PLAT-417?focusedId=1#c1"_s);
        QTest::keyClick(window.window(), Qt::Key_Tab);
        QCOMPARE(fixture.settings().baseURLString(), base);
        QCOMPARE(url->property("text").toString(), base);
        QTRY_VERIFY(window.item(u"urlNote"_s)->isVisible());
        QVERIFY(window.item(u"urlNote"_s)->property("text").toString().contains(base));
        QVERIFY(window.warningLine(u"urlRow"_s)->isVisible()); // the fake is http
    }

    // Once Jira answers at the URL (no token needed), the token row offers that server's own page for
    // personal access tokens; a Jira before 8.14 has none, and the window says so.
    void tokenPageForTheServersVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("hasTokens");
        QTest::newRow("9.12.2") << u"9.12.2"_s << true;
        QTest::newRow("8.14.0") << u"8.14.0"_s << true;
        QTest::newRow("8.13.5") << u"8.13.5"_s << false;
        QTest::newRow("7.13.0") << u"7.13.0"_s << false;
    }
    void tokenPageForTheServersVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, hasTokens);
        SettingsFixture preferences;
        FakeJira jira;
        QVERIFY(jira.listen());
        jira.setServerVersion(version);
        SettingsWindowHarness window(preferences.settings());
        QVERIFY(window.open());
        OpenedUrls opened;
        QDesktopServices::setUrlHandler(u"http"_s, &opened, "open");
        const auto handled = qScopeGuard([] { QDesktopServices::unsetUrlHandler(u"http"_s); });
        QVERIFY(!window.item(u"createTokenButton"_s)->isVisible());
        // A server URL and no token: the way a new user arrives here.
        Quick::type(window.item(u"urlField"_s), jira.url().toString());
        if (hasTokens) {
            QTRY_VERIFY(window.item(u"createTokenButton"_s)->isVisible());
            QVERIFY(!window.item(u"serverNote"_s)->isVisible());
            Quick::click(window.item(u"createTokenButton"_s));
            QCOMPARE(opened.urls,
                     QList<QUrl> {QUrl(jira.url().toString() + u"/secure/ViewProfile.jspa?selectedTab="
                                                               "com.atlassian.pats.pats-plugin:jira-user-personal-"
                                                               "access-tokens"_s)});
        } else {
            QTRY_VERIFY(window.item(u"serverNote"_s)->isVisible());
            QVERIFY(window.item(u"serverNote"_s)->property("text").toString().contains(version));
            QVERIFY(!window.item(u"createTokenButton"_s)->isVisible());
        }
        // The question was asked without a token: there was none to send.
        QVERIFY(!jira.requests().isEmpty());
        for (const FakeJira::Request &request : jira.requests()) {
            for (const auto &[name, value] : request.headers)
                QVERIFY(name.toLower() != "authorization");
        }
    }

    // By keyboard alone: Tab to the page list, Down to the next page, Ctrl+Tab and Ctrl+PgUp through
    // them; the page last shown is the one the window opens with next time.
    void pagesByKeyboard()
    {
        SettingsFixture preferences;
        {
            SettingsWindowHarness window(preferences.settings());
            QVERIFY(window.open());
            QQuickItem *list = window.item(u"pageList"_s);
            for (int tabs = 0; tabs < 20 && !list->hasActiveFocus(); ++tabs)
                QTest::keyClick(window.window(), Qt::Key_Tab);
            QVERIFY(list->hasActiveFocus());
            QVERIFY(window.item(u"connectionPage"_s)->isVisible());
            QTest::keyClick(window.window(), Qt::Key_Down);
            QTRY_VERIFY(window.item(u"networkPage"_s)->isVisible());
            QTest::keyClick(window.window(), Qt::Key_Tab, Qt::ControlModifier);
            QTRY_VERIFY(window.item(u"notificationsPage"_s)->isVisible());
            QTest::keyClick(window.window(), Qt::Key_PageDown, Qt::ControlModifier);
            QTRY_VERIFY(window.item(u"dataPage"_s)->isVisible());
            QTest::keyClick(window.window(), Qt::Key_PageDown, Qt::ControlModifier); // round to the first
            QTRY_VERIFY(window.item(u"connectionPage"_s)->isVisible());
            QTest::keyClick(window.window(), Qt::Key_PageUp, Qt::ControlModifier);
            QTRY_VERIFY(window.item(u"dataPage"_s)->isVisible());
            window.window()->close();
        }
        preferences.settings().setBaseURLString(u"https://jira.example.com"_s); // not a first run
        SettingsWindowHarness again(preferences.settings());
        QVERIFY(again.open());
        QVERIFY(again.item(u"dataPage"_s)->isVisible());
    }

    // A screen reader chooses a page by either of its tab's actions: moving its focus there, or pressing
    // it. The keys stay with the page list.
    void pagesByScreenReader_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("focus") << QAccessibleActionInterface::setFocusAction();
        QTest::newRow("press") << QAccessibleActionInterface::pressAction();
    }
    void pagesByScreenReader()
    {
        QFETCH(QString, action);
        SettingsFixture preferences;
        preferences.settings().setBaseURLString(u"https://jira.example.com"_s);
        SettingsWindowHarness window(preferences.settings());
        QVERIFY(window.open());
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(window.item(u"pageList"_s));
        QCOMPARE(list->role(), QAccessible::PageTabList);
        QStringList tabs;
        for (int i = 0; i < list->childCount(); ++i)
            tabs.append(list->child(i)->text(QAccessible::Name));
        QCOMPARE(tabs, (QStringList {u"Connection"_s, u"Network"_s, u"Notifications"_s, u"Data"_s}));
        const QStringList pages {u"connectionPage"_s, u"networkPage"_s, u"notificationsPage"_s, u"dataPage"_s};
        for (int i : {2, 1, 3, 0}) {
            QAccessibleInterface *tab = list->child(i);
            QVERIFY(tab->actionInterface()->actionNames().contains(action));
            tab->actionInterface()->doAction(action);
            QTRY_VERIFY2(window.item(pages.at(i))->isVisible(), qPrintable(tabs.at(i)));
            for (int other = 0; other < list->childCount(); ++other)
                QCOMPARE(list->child(other)->state().selected, other == i);
        }
        QTRY_VERIFY(action != QAccessibleActionInterface::setFocusAction() || window.item(u"pageList"_s)->hasActiveFocus());
    }

    // Resized, closed, opened again: as large as it was left; never smaller than its pages need.
    void keepsItsSize()
    {
        SettingsFixture preferences;
        preferences.settings().setBaseURLString(u"https://jira.example.com"_s);
        QSize left;
        {
            SettingsWindowHarness window(preferences.settings());
            QVERIFY(window.open());
            const QSize opened = window.window()->size();
            QVERIFY(opened.width() >= window.window()->minimumWidth());
            left = opened + QSize(120, 80);
            window.window()->resize(left);
            QTRY_COMPARE(window.window()->size(), left);
            window.window()->close();
        }
        SettingsWindowHarness again(preferences.settings());
        QVERIFY(again.open());
        QCOMPARE(again.window()->size(), left);
    }

    // On a fresh machine the window opens at the connection page, typing into the URL field.
    void firstRunFocusesTheURL()
    {
        SettingsFixture preferences;
        QSettings().setValue(u"settingsWindow/page"_s, 2);
        SettingsWindowHarness window(preferences.settings());
        QVERIFY(window.open());
        QTRY_VERIFY(window.item(u"connectionPage"_s)->isVisible());
        QTRY_VERIFY(window.item(u"urlField"_s)->hasActiveFocus());
    }

    void closingKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    void closingKeys()
    {
        QFETCH(QKeySequence, keys);
        SettingsFixture preferences;
        SettingsWindowHarness window(preferences.settings());
        QVERIFY(window.open());
        // A dialog open in the window goes first, the window stays.
        QObject *dialog = window.window()->findChild<QObject *>(u"certificateDialog"_s);
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QTest::keySequence(window.window(), keys);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(window.window()->isVisible());
        QTest::keySequence(window.window(), keys);
        QTRY_VERIFY(!window.window()->isVisible());
    }

    // Tab goes through each page as it reads, row after row and left to right in a row, and each control
    // it reaches tells a screen reader what it is and what it is for. Every row is in use: a proxy and a
    // client certificate are set, so that their fields take keys.
    void everyControlNamedInReadingOrder()
    {
        SettingsFixture preferences;
        AppSettings &settings = preferences.settings();
        settings.setBaseURLString(u"https://jira.example.com"_s);
        settings.setProxyMode(AppSettings::ProxyMode::Http);
        settings.setClientCertificateFile(u"/nonexistent/client.p12"_s);
        settings.setTrustSelfSigned(true);
        settings.pinCertificate(u"https://jira.example.com:443"_s, QString(64, u'b'));
        SettingsWindowHarness window(settings);
        QVERIFY(window.open());
        QQuickItem *list = window.item(u"pageList"_s);
        int reached = 0;
        for (const QString &page : {u"connectionPage"_s, u"networkPage"_s, u"notificationsPage"_s, u"dataPage"_s}) {
            QVERIFY(window.showPage(page));
            QQuickItem *pageItem = window.item(page);
            list->forceActiveFocus();
            QRectF before;
            QStringList order;
            for (QQuickItem *item = list->nextItemInFocusChain(); item && item != list;
                 item = item->nextItemInFocusChain()) {
                QVERIFY2(pageItem->isAncestorOf(item), qPrintable(page + u": Tab leaves the page"_s));
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(item);
                QVERIFY(accessible);
                const QString name = accessible->text(QAccessible::Name);
                order.append(name);
                QVERIFY2(!name.isEmpty(), qPrintable(page + u": a control without a name after "_s + order.join(u", "_s)));
                // A password field is known by its placeholder alone: Qt 6.4 puts it in the description and
                // sends no name for it.
                const bool password = accessible->state().passwordEdit;
                QVERIFY2(!accessible->text(QAccessible::Description).isEmpty()
                             || (password && !item->property("placeholderText").toString().isEmpty()),
                         qPrintable(name + u" has no description"_s));
                const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
                // Below the one before, or beside it to its right.
                const bool below = place.top() >= before.bottom() - 2;
                const bool beside = place.left() >= before.right() - 2 && place.top() < before.bottom();
                QVERIFY2(before.isNull() || below || beside, qPrintable(page + u": Tab reaches "_s + order.join(u" → "_s)));
                before = place;
                ++reached;
            }
            QVERIFY2(!order.isEmpty(), qPrintable(page));
        }
        QVERIFY2(reached >= 20, qPrintable(QString::number(reached)));
    }

    // Once a certificate is trusted, the row shows which, and forgets it on request: trust goes with it,
    // so the next certificate is not trusted unasked.
    void pinnedCertificateShownAndForgotten()
    {
        SettingsFixture preferences;
        AppSettings &settings = preferences.settings();
        settings.setBaseURLString(u"https://jira.example.com"_s);
        settings.setTrustSelfSigned(true);
        settings.pinCertificate(u"https://jira.example.com:443"_s, QString(62, u'a') + u"0f"_s);
        SettingsWindowHarness window(settings);
        QVERIFY(window.open());
        QQuickItem *row = window.item(u"certificateRow"_s);
        QTRY_VERIFY(Quick::visibleTexts(row).join(u'\n').contains(u"AA:AA:"_s));
        QVERIFY(Quick::visibleTexts(row).join(u'\n').contains(u":AA:0F"_s));
        QQuickItem *forget = window.item(u"forgetCertificate"_s);
        QVERIFY(forget->isVisible());
        Quick::click(forget);
        QCOMPARE(settings.pinnedCertificate(u"https://jira.example.com:443"_s), QString());
        QCOMPARE(settings.trustSelfSigned(), false);
        QTRY_VERIFY(!forget->isVisible());
        QVERIFY(!window.item(u"trustToggle"_s)->property("checked").toBool());
        QVERIFY(!Quick::visibleTexts(row).join(u'\n').contains(u"AA:AA:"_s));
    }

    // The list failed to load (the server was down); then a connection test succeeds: the list is asked
    // for at once, without waiting for the next refresh.
    void successfulTestFillsTheList()
    {
        JiraFixture fixture;
        QVERIFY(fixture.isReady());
        fixture.jira().setCanned(u"/rest/api/2/search"_s, FakeJira::Canned {503, "{}", {}, {}});
        auto content = std::make_unique<ContentController>();
        content->setSettings(&fixture.settings());
        QSignalSpy finished(content->store(), &TicketStore::refreshFinished);
        content->appeared();
        QVERIFY(finished.wait(10'000));
        QVERIFY(!content->store()->errorMessage().isEmpty());
        fixture.jira().clearFaults();
        SettingsWindowHarness window(fixture.settings());
        QVERIFY(window.open());
        Quick::click(window.item(u"testButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(content->store()->ticketCount() > 0, 10'000);
        QVERIFY(content->store()->errorMessage().isEmpty());
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settingswindow.moc"
