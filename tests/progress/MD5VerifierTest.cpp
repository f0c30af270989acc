#include "progress/MD5Verifier.h"

#include <gtest/gtest.h>

#include <string>

#include "data/AESEncryptor.h"

namespace zavro {
namespace {

TEST(MD5Verifier, DigestIsTheHexStartOfMd5OfValueThenSalt) {
    // RFC 1321 test suite: MD5("abc") = 900150983cd2..., MD5("message digest") = f96b697d7cb7...
    EXPECT_EQ(MD5Verifier("").digest("abc"), "9001");
    EXPECT_EQ(MD5Verifier("bc").digest("a"), "9001");
    EXPECT_EQ(MD5Verifier("digest").digest("message "), "f96b");
    EXPECT_EQ(MD5Verifier("").encrypt("abc"), "9001abc");
}

TEST(MD5Verifier, SharedVerifierIsSaltedWithTheDataKey) {
    std::string key(reinterpret_cast<const char*>(AESEncryptor::sharedInstance().key()), 16);
    MD5Verifier salted(key);
    for (const char* value : {"", "1:", "1025:", "12345"}) {
        EXPECT_EQ(MD5Verifier::sharedInstance().encrypt(value), salted.encrypt(value)) << value;
    }
}

TEST(MD5Verifier, VerifyAcceptsOnlyAnIntactDigest) {
    const MD5Verifier verifier("");
    struct Case {
        std::string stored;
        bool verifies;
        std::string value;  // after the call; "untouched" when it does not verify
    };
    const Case cases[] = {
        {"9001abc", true, "abc"},        {"d41d", true, ""},  // MD5 of nothing starts d41d
        {"9001ab", false, "untouched"},                       // value shortened
        {"9001abd", false, "untouched"},                      // value edited
        {"9002abc", false, "untouched"},                      // digest edited
        {"9001ABC", false, "untouched"}, {"9001", false, "untouched"},  // the digest of "" is d41d
        {"900", false, "untouched"},                                    // shorter than a digest
        {"", false, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::string value = "untouched";
        EXPECT_EQ(verifier.verify(c.stored, value), c.verifies);
        EXPECT_EQ(value, c.value);
    }
}

TEST(MD5Verifier, UpperCaseDigestDoesNotVerify) {
    std::string value;
    EXPECT_FALSE(MD5Verifier("digest").verify("F96Bmessage ", value));
    EXPECT_TRUE(MD5Verifier("digest").verify("f96bmessage ", value));
    EXPECT_EQ(value, "message ");
}

}  // namespace
}  // namespace zavro
