#include "messaging/ButtonOptions.h"

#include <QJSEngine>

#include <gtest/gtest.h>

namespace tulipax {
namespace {

// A stored button must read back, in the page's script, as the label that was typed: a
// doubled quote would end the string and the page would refuse the whole message.
TEST(ButtonOptions, ARotuloReadsBackAsTheLabelTyped) {
    const QString labels[] = {QStringLiteral("Vendas"), QStringLiteral("Plano \"A\""),
                              QStringLiteral("C:\\pasta\\"), QStringLiteral("\"+f()+\""),
                              QStringLiteral("ação 😀")};
    QJSEngine js;
    js.evaluate(QStringLiteral("var called = false; function f() { called = true; return ''; }"));
    for (const QString& label : labels) {
        SCOPED_TRACE(label.toStdString());
        const QString literal = ButtonOptions::rotulo(QStringLiteral("id1MEN"), label);
        const QJSValue button = js.evaluate(QLatin1Char('(') + literal + QLatin1Char(')'));
        ASSERT_FALSE(button.isError()) << literal.toStdString();
        EXPECT_EQ(button.property(QStringLiteral("text")).toString(), label);
        EXPECT_EQ(button.property(QStringLiteral("id")).toString(), QStringLiteral("id1MEN"));
    }
    EXPECT_FALSE(js.globalObject().property(QStringLiteral("called")).toBool());
    EXPECT_EQ(ButtonOptions::rotulo(QStringLiteral("id1MEN"), QStringLiteral("Vendas")),
              QStringLiteral("{id: \"id1MEN\", text:  \"Vendas\"}"));
}

} // namespace
} // namespace tulipax
