/*
 * Asks the enabled call-book services for a station one after another and gathers what they say in
 * the shared result_. Each source method first clears that result, then fetches through Get, and
 * returns true only when it has a station, which ends the loop in Run. The two XML services go
 * through SessionReply, which reuses a stored session key or logs in for a new one and writes it
 * back into settings_. The two page sources cut HTML into text items with PageItems and pick out
 * labelled values with TakeLabelled.
 */
#include "lookup/web/WebCallbookSearch.h"

#include "core/CallsignRules.h"
#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <QUrl>
#include <QXmlStreamReader>

namespace {

const QString kMask = QStringLiteral("*****");

// A value as it goes into a query: every character that could end or change
// the parameter is escaped.
QString Q(const QString& value) {
    // The slash is exempt from escaping, so "UA1ABC/P" stays as it is while "&" becomes "%26". The
    // encoded bytes are plain ASCII, which makes fromLatin1 lossless.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "/"));
}

QStringList Lines(const QString& text) {
    return text.split(QLatin1Char('\n'));
}

QString ReplyText(const HttpResult& reply) {
    return TextCodec::Decode(reply.Body).text;
}

bool Failed(const HttpResult& reply) {
    // A successful request whose body holds nothing but white space counts as a failure too.
    return !reply.Ok || reply.Body.trimmed().isEmpty();
}

} // namespace

WebCallbookSearch::WebCallbookSearch(WebCallbookSettings settings, Fetch fetch)
    : settings_(std::move(settings)), fetch_(std::move(fetch)) {}

QString WebCallbookSearch::BlankLoginText(const QString& service) {
    return service + QStringLiteral(" - Blank password or login\n    See Logs configuration");
}

HttpResult WebCallbookSearch::Get(const QString& url, const QString& shownUrl) {
    // Set before the fetch, so a request that fails still leaves its address in the result. When a
    // source makes several requests, the last one is shown. The real url goes to fetch_ alone,
    // which is how a masked shownUrl keeps the key or password out of the result.
    result_.SourceUrl = shownUrl;
    return fetch_(url);
}

void WebCallbookSearch::ClearResults(const QString& call) {
    // Replaces the whole result, so no field, error or address of the previous source survives.
    // The call asked for is filled in at once, so a source that fails still reports which call it
    // was about.
    result_ = TWebCallbookResult();
    result_.Call = call;
}

bool WebCallbookSearch::NoAnswer(const QString& service, const HttpResult& reply) {
    result_.ErrorText = service + QStringLiteral(" does not answer: ") +
                        (reply.Error.isEmpty() ? QStringLiteral("empty reply") : reply.Error);
    // The fixed false lets a source end with a single return statement: the error is set and Run
    // goes on to the next source.
    return false;
}

void WebCallbookSearch::NotInDatabase(const QString& call, const QString& service) {
    result_.ErrorText = call + QStringLiteral(" not in our database ") + service;
}

void WebCallbookSearch::Run(const QString& call, const Report& report) {
    // ExtractBaseCallsign works in place, so it gets a copy. Only the QRZ.com source is asked for
    // the base call; the others get the call as entered.
    QString baseCall = call;
    ExtractBaseCallsign(baseCall);
    // The order of the rows is the order of asking. The rows hold references to call and baseCall,
    // so both must outlive the table.
    const struct {
        bool on;
        bool (WebCallbookSearch::*source)(const QString&);
        const QString& call;
    } sources[] = {
        {settings_.SearchRuCallbook, &WebCallbookSearch::SearchRuCallbook, call},
        {settings_.SearchHamQth, &WebCallbookSearch::SearchHamQth, call},
        {settings_.SearchQrzXml, &WebCallbookSearch::SearchQrzXml, baseCall},
        {settings_.SearchRicCallbook, &WebCallbookSearch::SearchRicCallbook, call},
        {settings_.SearchUarlCallbook, &WebCallbookSearch::SearchUarlCallbook, call},
    };
    for (const auto& s : sources) {
        if (!s.on)
            continue;
        const bool answered = (this->*s.source)(s.call);
        // Reported before the stop check, so the caller sees the failed sources as well as the
        // successful one. A source that is switched off is not reported, and with all of them off
        // report is never called.
        report(result_);
        if (answered)
            return;
    }
}

QString WebCallbookSearch::XmlTagValue(const QString& tag, const QByteArray& reply) {
    // Each lookup parses the reply again from its start, so tags can be asked for in any order.
    // Malformed XML puts the reader into an error state in which atEnd() is true, so the loop ends
    // and the value is empty.
    QXmlStreamReader xml(reply);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == tag)
            return xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    return {};
}

bool WebCallbookSearch::IsXmlWithRoot(const QByteArray& reply, const QString& root) {
    QXmlStreamReader xml(reply);
    while (!xml.atEnd()) {
        // The first start element of an XML document is its root, so the answer is known there and
        // the rest is not read. An HTML error page has the root "html" and is told apart from a
        // service's reply this way.
        if (xml.readNext() == QXmlStreamReader::StartElement)
            return xml.name() == root;
    }
    return false;
}

QStringList WebCallbookSearch::PageItems(const QString& block) {
    QStringList items;
    // For "<td>Name</td><td>Anna</td>" the items are "Name" and "Anna": the stretch between
    // "</td>" and "<td>" is empty and dropped. Text before the first '>' is not looked at.
    for (qsizetype open = block.indexOf(QLatin1Char('>')); open >= 0;
         open = block.indexOf(QLatin1Char('>'), open + 1)) {
        const qsizetype close = block.indexOf(QLatin1Char('<'), open + 1);
        // With no further '<' the length is -1, which makes mid() take everything up to the end of
        // the block.
        const QString item = block.mid(open + 1, close < 0 ? -1 : close - open - 1).trimmed();
        if (!item.isEmpty())
            items << item;
    }
    return items;
}

// --- Source 1: the Russian call book ------------------------------------------------------

bool WebCallbookSearch::SearchRuCallbook(const QString& call) {
    ClearResults(call);
    const HttpResult reply =
        Get(settings_.RuCallbookHost + QStringLiteral("/database/dxcluster.php?callsign=") + Q(call) +
            QStringLiteral("&charset=1251"));
    // Only a failed request stops here. An empty body passes on, yields no "Callsign:" line and
    // ends as not in the database.
    if (!reply.Ok) {
        result_.ErrorText = QStringLiteral("Can not open ") + QUrl(settings_.RuCallbookHost).host();
        return false;
    }
    // The query asks for charset 1251, so the body must be decoded with the same code page for the
    // Cyrillic labels below to match.
    const QString text = QStringDecoder("windows-1251")(reply.Body);
    // A line belongs to a label when it contains tested; removed is then cut out of it and the
    // trimmed rest is the value. The two differ where the colon is not required for a match. A
    // null field marks an address line that has no fixed target.
    struct Label {
        const char16_t* tested;
        const char16_t* removed;
        QString TWebCallbookResult::*field;
    };
    static const Label labels[] = {
        {u"Callsign:", u"Callsign:", &TWebCallbookResult::Call},
        {u"Name", u"Name:", &TWebCallbookResult::Name},
        {u"Addr1:", u"Addr1:", &TWebCallbookResult::Addr1},
        {u"Addr2:", u"Addr2:", &TWebCallbookResult::Addr2},
        {u"QTH Loc:", u"QTH Loc:", &TWebCallbookResult::Grid},
        {u"Homepage:", u"Homepage:", &TWebCallbookResult::HomePage},
        {u"Email Addr:", u"Email Addr:", &TWebCallbookResult::Email},
        {u"QSL via:", u"QSL via:", &TWebCallbookResult::QslVia},
        {u"Country:", u"Country:", &TWebCallbookResult::Country},
        {u"ICQ:", u"ICQ:", &TWebCallbookResult::Icq},
        {u"Birthday:", u"Birthday:", &TWebCallbookResult::Birthday},
        {u"Comments:", u"Comments:", &TWebCallbookResult::Comments},
        {u"ФИО", u"ФИО:", &TWebCallbookResult::Name},
        {u"Адрес:", u"Адрес:", nullptr},
        {u"Дом. стр:", u"Дом. стр:", &TWebCallbookResult::HomePage},
        {u"Email адр.:", u"Email адр.:", &TWebCallbookResult::Email},
        {u"Страна:", u"Страна:", &TWebCallbookResult::Country},
        {u"День рожд.:", u"День рожд.:", &TWebCallbookResult::Birthday},
        {u"Коммент.:", u"Коммент.:", &TWebCallbookResult::Comments},
    };
    bool found = false;
    for (QString line : Lines(text)) {
        line.remove(QLatin1Char('\r'));
        if (line.contains(QStringLiteral("Callsign:")))
            found = true;
        for (const Label& label : labels) {
            const QString tested = QString::fromUtf16(label.tested);
            if (!line.contains(tested))
                continue;
            QString value = line;
            const QString removed = QString::fromUtf16(label.removed);
            if (const qsizetype at = value.indexOf(removed); at >= 0)
                value.remove(at, removed.size());
            // "Callsign: UA1ABC" has become " UA1ABC" by now, and trimming leaves "UA1ABC".
            value = value.trimmed();
            if (label.field) {
                // A field given on more than one line keeps the value of the last one.
                result_.*label.field = value;
            } else if (result_.Addr1.isEmpty()) {
                // Address lines without a number fill Addr1 first and Addr2 second; a third one is
                // dropped once both hold text.
                result_.Addr1 = value;
            } else if (result_.Addr2.isEmpty()) {
                result_.Addr2 = value;
            }
        }
    }
    // ClearResults has already put the asked call into result_.Call, so a filled Call alone proves
    // nothing: a "Callsign:" line must have been seen. If that line carried no value, it has
    // emptied Call and the station counts as not found.
    if (found && !result_.Call.trimmed().isEmpty())
        return true;
    NotInDatabase(call, QStringLiteral("QRZ.RU"));
    return false;
}

// --- Source 2: HamQTH ---------------------------------------------------------------------

std::optional<QByteArray> WebCallbookSearch::SessionReply(const XmlSession& s) {
    // Reads *s.Key at the time of the call, so the same lambda sends the stored key the first time
    // and the new one after a login. The address to show gets the mask in place of the key.
    const auto query = [&] {
        return Get(s.Query[0] + Q(*s.Key) + s.Query[1], s.Query[0] + kMask + s.Query[1]);
    };
    const auto answered = [&](const HttpResult& reply) {
        // The reply must have arrived, hold text and have the service's root element. An error
        // message inside valid XML still passes here and is dealt with later.
        if (!Failed(reply) && IsXmlWithRoot(reply.Body, s.Root))
            return true;
        result_.ErrorText = s.Service + QStringLiteral(" does not answer: ") +
                            (reply.Ok ? QStringLiteral("the reply is not its XML") : reply.Error);
        return false;
    };
    HttpResult reply;
    QString error;
    // With a stored key the query is tried straight away, which saves a login while the session
    // lives. A failed or foreign reply ends the search without a login, as it says nothing about
    // the session.
    if (!s.Key->isEmpty()) {
        reply = query();
        if (!answered(reply))
            return std::nullopt;
        // Only an error that SessionEnded recognises leads to a login. Any other error, such as an
        // unknown call, falls through with the reply, and the caller reads it from there.
        error = XmlTagValue(s.ErrorTag, reply.Body);
    }
    // No session yet, or the service ended it: one login, then the query once more.
    if (s.Key->isEmpty() || s.SessionEnded(error)) {
        // The password is masked in the address to show, as the key is in the query.
        const HttpResult login =
            Get(s.Login[0] + Q(s.Password) + s.Login[1], s.Login[0] + kMask + s.Login[1]);
        if (!answered(login))
            return std::nullopt;
        const QString key = XmlTagValue(s.KeyTag, login.Body);
        // A login without a key is a refusal. The service's own message is preferred, and the
        // fixed text covers a reply that gives none. The stored key and the Renewed flag stay
        // untouched.
        if (key.isEmpty()) {
            result_.ErrorText = XmlTagValue(s.ErrorTag, login.Body);
            if (result_.ErrorText.isEmpty())
                result_.ErrorText = QStringLiteral("The <Key> field will not be sent. ");
            return std::nullopt;
        }
        *s.Key = key;
        *s.Renewed = true;
        // This reply is not tested for an ended session again, so there is at most one login per
        // search. An error in it goes back to the caller inside the body.
        reply = query();
        if (!answered(reply))
            return std::nullopt;
    }
    return reply.Body;
}

bool WebCallbookSearch::SearchHamQth(const QString& call) {
    ClearResults(call);
    const QString service = QStringLiteral("HamQTH");
    // Without both a name and a password no request is sent, even if a session key is stored.
    if (settings_.HamQTHUserName.isEmpty() || settings_.HamQTHPassword.isEmpty()) {
        result_.ErrorText = BlankLoginText(service);
        return false;
    }
    // The values follow the member order of XmlSession. The call is encoded here because
    // SessionReply encodes only the key and the password. The pointers lead into settings_ and the
    // renewal flag, so a new key can be read through Settings() after the search.
    const std::optional<QByteArray> answer =
        SessionReply({service,
                      QStringLiteral("HamQTH"),
                      QStringLiteral("error"),
                      QStringLiteral("session_id"),
                      {settings_.HamQthHost + QStringLiteral("/xml.php?id="),
                       QStringLiteral("&callsign=") + Q(call) + QStringLiteral("&prg=VORNIK_log")},
                      {settings_.HamQthHost + QStringLiteral("/xml.php?u=") + Q(settings_.HamQTHUserName) +
                           QStringLiteral("&p="),
                       QString()},
                      settings_.HamQTHPassword,
                      &settings_.HamQTHKey,
                      &hamQthKeyRenewed_,
                      [](const QString& error) {
                          return error == QStringLiteral("Wrong user name or password") ||
                                 error == QStringLiteral("Session does not exist or expired");
                      }});
    if (!answer)
        return false;
    const QByteArray& body = *answer;
    result_.ErrorText = XmlTagValue(QStringLiteral("error"), body);
    // The service's message stays in ErrorText for the report, and Run moves on to the next
    // source.
    if (!result_.ErrorText.trimmed().isEmpty())
        return false;
    const auto tag = [&](const char* name) { return XmlTagValue(QLatin1String(name), body); };
    // Replaces the asked call with the one the service returned. An empty one means that the reply
    // describes no station.
    result_.Call = tag("callsign");
    if (result_.Call.trimmed().isEmpty()) {
        NotInDatabase(call, service);
        return false;
    }
    result_.Name = tag("nick");
    result_.Addr2 = tag("qth");
    // Missing parts keep their separators: without a name and a street, the city "Riga" and the
    // code "LV-1001" give "; ; Riga; LV-1001".
    result_.Addr1 = QStringList{tag("adr_name"), tag("adr_street1"), tag("adr_city"), tag("adr_zip")}.join(
        QStringLiteral("; "));
    result_.Grid = tag("grid");
    result_.HomePage = tag("web");
    result_.Email = tag("email");
    result_.Country = tag("country");
    // ArrlPrefixOfDxcc is keyed by the number as text. If "291" maps to "K", the country "United
    // States" becomes "K,United States"; a number not in the table leaves the country alone.
    if (const QString prefix = settings_.ArrlPrefixOfDxcc.value(tag("adif").trimmed()); !prefix.isEmpty())
        result_.Country = prefix + QLatin1Char(',') + result_.Country;
    result_.Birthday = tag("birth_year");
    // Comments is empty after ClearResults, so the marks simply add up: "Y" for both qsl and eqsl
    // gives " QSL-Y eQSL-Y".
    if (tag("qsl") == QStringLiteral("Y"))
        result_.Comments += QStringLiteral(" QSL-Y");
    if (tag("eqsl") == QStringLiteral("Y"))
        result_.Comments += QStringLiteral(" eQSL-Y");
    if (tag("lotw") == QStringLiteral("Y"))
        result_.Comments += QStringLiteral(" lotw-Y");
    return true;
}

// --- Source 3: QRZ.com XML ----------------------------------------------------------------

bool WebCallbookSearch::SearchQrzXml(const QString& call) {
    ClearResults(call);
    const QString service = QStringLiteral("QRZ.com");
    if (settings_.QRZCOMUserName.isEmpty() || settings_.QRZCOMPassword.isEmpty()) {
        result_.ErrorText = BlankLoginText(service);
        return false;
    }
    // This service's parameters are separated by semicolons, so the key and the password are each
    // followed by a part that starts with ";".
    const std::optional<QByteArray> answer = SessionReply(
        {service,
         QStringLiteral("QRZDatabase"),
         QStringLiteral("Error"),
         QStringLiteral("Key"),
         {settings_.QrzXmlHost + QStringLiteral("/xml/current/?s="), QStringLiteral(";callsign=") + Q(call)},
         {settings_.QrzXmlHost + QStringLiteral("/xml/current/?username=") + Q(settings_.QRZCOMUserName) +
              QStringLiteral(";password="),
          QStringLiteral(";agent=q5.0")},
         settings_.QRZCOMPassword,
         &settings_.QRZCOMKey,
         &qrzKeyRenewed_,
         [](const QString& error) {
             // The errors after which the service wants a new session.
             return error == QStringLiteral("Username / password required") ||
                    error.startsWith(QStringLiteral("Session Timeout")) ||
                    error.startsWith(QStringLiteral("Invalid session key"));
         }});
    if (!answer)
        return false;
    const QByteArray& body = *answer;
    // XmlTagValue compares letter case, so the tag is "Error" here where HamQTH has "error".
    result_.ErrorText = XmlTagValue(QStringLiteral("Error"), body);
    if (!result_.ErrorText.trimmed().isEmpty())
        return false;
    const auto tag = [&](const char* name) { return XmlTagValue(QLatin1String(name), body); };
    result_.Call = tag("call");
    if (result_.Call.trimmed().isEmpty()) {
        NotInDatabase(call, service);
        return false;
    }
    result_.Name = tag("fname") + QLatin1Char(' ') + tag("name");
    result_.Addr1 = tag("addr1");
    result_.Addr2 = tag("addr2");
    result_.Grid = tag("grid");
    result_.HomePage = tag("url");
    result_.Email = tag("email");
    result_.QslVia = tag("qslmgr");
    result_.Country = tag("country");
    result_.Birthday = tag("bio");
    if (tag("eqsl") == QStringLiteral("Y"))
        result_.Comments += QStringLiteral(" eQSL-Y");
    if (tag("mqsl") == QStringLiteral("Y"))
        result_.Comments += QStringLiteral(" mQSL-y");
    return true;
}

// --- Sources 4 and 5: call-book pages -----------------------------------------------------

namespace {

// Pairs the exact text of a label on a page with the result field that takes the item after it.
struct PageLabel {
    const char* label;
    QString TWebCallbookResult::*field;
};

void TakeLabelled(const QStringList& items, std::initializer_list<PageLabel> labels,
                  TWebCallbookResult& result) {
    // The label is item i and its value item i + 1, so the last item can only be a value. {"Grid",
    // "KO85"} sets Grid to "KO85". A label must equal the whole item, letter case included, and a
    // repeated label overwrites the earlier value.
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        for (const PageLabel& l : labels) {
            if (items[i] == QLatin1String(l.label))
                result.*l.field = items[i + 1];
        }
    }
}

} // namespace

bool WebCallbookSearch::SearchRicCallbook(const QString& call) {
    ClearResults(call);
    const HttpResult reply = Get(settings_.RicCallbookHost + QStringLiteral("/search.php?c=") + Q(call));
    if (Failed(reply))
        return NoAnswer(QStringLiteral("RIC"), reply);
    const QStringList lines = Lines(ReplyText(reply));
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i) {
        // The station's part of the page starts at the first line that names the call, in any
        // letter case.
        if (lines[i].contains(call, Qt::CaseInsensitive))
            start = i;
    }
    if (start < 0)
        return false;
    // Only the line that names the call is checked for the refusal.
    if (lines[start].contains(QStringLiteral("not found"), Qt::CaseInsensitive)) {
        NotInDatabase(call, QStringLiteral("RIC"));
        return false;
    }
    const QString end = QStringLiteral("Update information for ") + call;
    QStringList items;
    // Items are gathered line by line up to the closing "Update information for" line, and the
    // fields are filled only there. A page cut off before that line returns false with the
    // result's fields unfilled, so half a station is never taken for an answer.
    for (qsizetype i = start; i < lines.size(); ++i) {
        if (lines[i].contains(end, Qt::CaseInsensitive)) {
            TakeLabelled(items,
                         {{"Call", &TWebCallbookResult::Call},
                          {"Name", &TWebCallbookResult::Name},
                          {"Address", &TWebCallbookResult::Addr2},
                          {"QTH LOC#", &TWebCallbookResult::Grid},
                          {"URL", &TWebCallbookResult::HomePage},
                          {"E-mail", &TWebCallbookResult::Email},
                          {"RDA#", &TWebCallbookResult::Rda},
                          {"Phone", &TWebCallbookResult::Phone}},
                         result_);
            return true;
        }
        items << PageItems(lines[i]);
    }
    return false;
}

bool WebCallbookSearch::SearchUarlCallbook(const QString& call) {
    ClearResults(call);
    const HttpResult reply =
        Get(settings_.UarlCallbookHost + QStringLiteral("/UkrCallBook/InterfaceLog.php?Calls=") + Q(call));
    if (Failed(reply))
        return NoAnswer(QStringLiteral("UARL"), reply);
    const QStringList lines = Lines(ReplyText(reply));
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size() && start < 0; ++i) {
        // Unlike the RIC search, this match respects letter case.
        if (lines[i].contains(call))
            start = i;
    }
    if (start < 0)
        return false;
    QString block;
    for (qsizetype i = start; i < lines.size(); ++i) {
        // Looked for on every line from the call onwards, as long as the end marker has not come
        // first.
        if (lines[i].contains(QStringLiteral("Is not in our database"))) {
            NotInDatabase(call, QStringLiteral("UARL"));
            return false;
        }
        if (lines[i].contains(QStringLiteral(">Ukranian CallBOOK<"))) {
            // The lines were joined before being cut into items, so a cell that spans several
            // lines stays one item. The page's Addr2 goes into Addr1 and its Addr1 into Addr2.
            TakeLabelled(PageItems(block),
                         {{"Callsign", &TWebCallbookResult::Call},
                          {"Name", &TWebCallbookResult::Name},
                          {"Addr2", &TWebCallbookResult::Addr1},
                          {"Addr1", &TWebCallbookResult::Addr2},
                          {"Grid", &TWebCallbookResult::Grid},
                          {"ZRDA", &TWebCallbookResult::Rda},
                          {"Email", &TWebCallbookResult::Email},
                          {"Home Page", &TWebCallbookResult::HomePage}},
                         result_);
            return true;
        }
        block += lines[i] + QLatin1Char('\n');
    }
    // The end marker never came, so nothing gathered in block is used.
    return false;
}
