#include "platform/AppEndpoints.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tulipax {
namespace {

// The support request and the stability notice go to a number the deployment gives, or to
// none: no number is assumed, so nothing reaches a stranger before the user writes one.
TEST(AppEndpoints, AccountNumbersAreTheDeploymentsDigitsOrNone) {
    const struct {
        const char* value;
        const char* digits;
    } cases[]{{nullptr, ""},
              {"", ""},
              {"5511988887777", "5511988887777"},
              {"+55 (11) 98888-7777", "5511988887777"},
              {"suporte", ""}};
    for (const char* variable : {"TULIPAX_SUPPORT_NUMBER", "TULIPAX_NOTICE_NUMBER"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string{variable} + " = " + (c.value ? c.value : "(unset)"));
            if (c.value)
                qputenv(variable, c.value);
            else
                qunsetenv(variable);
            const AppEndpoints endpoints = AppEndpoints::fromEnvironment();
            const QString& number = std::string_view{variable} == "TULIPAX_SUPPORT_NUMBER"
                                        ? endpoints.supportNumber
                                        : endpoints.defaultNoticeNumber;
            EXPECT_EQ(number, QLatin1String(c.digits));
            // The installed notice row stores it as text, so an absent number is empty text.
            EXPECT_FALSE(number.isNull());
        }
        qunsetenv(variable);
    }
}

} // namespace
} // namespace tulipax
