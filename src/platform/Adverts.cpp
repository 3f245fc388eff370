/*
 * Chained calls gather an advert request's lists inside one builder.
 */
#include "platform/Adverts.h"

namespace pd {

AdRequestBuilder& AdRequestBuilder::add_test_device(std::string id) {
    request_.test_devices.push_back(std::move(id));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::add_keyword(std::string word) {
    // Repeated and empty words are kept, in call order.
    request_.keywords.push_back(std::move(word));
    return *this;
}

}  // namespace pd
