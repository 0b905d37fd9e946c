#pragma once
// A test's side of the API: new players, their bearer secret, and answers read as JSON.
#include "progress/JsonRecord.h"
#include <gtest/gtest.h>
#include <httplib.h>
#include <string>

namespace brimoza::server::testing {

struct Credentials {
    std::string id;
    std::string secret;
};

inline Json BodyOf(const httplib::Result& result)
{
    EXPECT_TRUE(result) << "no answer: " << httplib::to_string(result.error());
    return result ? Json::parse(result->body) : Json();
}

inline httplib::Headers Bearer(const std::string& secret) { return { { "Authorization", "Bearer " + secret } }; }

inline Credentials NewPlayer(httplib::Client& client)
{
    httplib::Result created = client.Post("/v1/players");
    EXPECT_EQ(created ? created->status : 0, 201);
    Json body = BodyOf(created);
    return { body.at("player").get<std::string>(), body.at("secret").get<std::string>() };
}

}
