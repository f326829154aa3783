#include "GuideTopics.h"

namespace guide {

const QList<Topic>& topics()
{
    static const QList<Topic> all = {
        {kOverview, {}},       {kRegister, {}},       {kDeeds, {}},
        {kDocuments, {}},      {kSummary, {}},        {kRegisterExport, {}},
        {kDeedsExport, {}},    {kDocumentsExport, {}},
    };
    return all;
}

const Topic* topic(const QString& title)
{
    for (const Topic& t : topics())
        if (t.title == title)
            return &t;
    return nullptr;
}

QString text(const Topic& topic)
{
    return topic.paragraphs.join(QStringLiteral("\r\n\r\n"));
}

} // namespace guide
