#pragma once
// Checks that a downloaded program comes from the update's publisher: a
// detached signature in minisign's format (FileName + ".minisig"), made
// with the publisher's key by `minisign -S`, checked here with libsodium.
// Only the prehashed form that minisign writes by default ("ED": Ed25519
// over the BLAKE2b-512 hash of the file) is taken; the signature over the
// trusted comment must hold as well, and for an update that comment must
// name the offered file and version, so that no other build the publisher
// ever signed passes as this release.

#include <QString>

#include <cstdint>
#include <functional>

enum class SignatureCheck {
    Valid,
    NoKey,            // no public key in the settings
    BadKey,           // the configured key is not a minisign public key
    NoSignature,      // the signature file is missing or unreadable
    BadSignature,     // the signature file is not in minisign's format
    UnsupportedForm,  // a form of signature other than the prehashed one
    OtherKey,         // signed, but not with the configured key
    Mismatch,         // the file or the trusted comment was changed
    Unreadable,       // the file to check cannot be read
    OtherRelease,     // signed, but for another file name or version
};

// Called every few milliseconds while a file is hashed, so that the caller
// can let events run; an exception from it ends the check.
using BetweenPieces = std::function<void()>;

// publicKey: the base64 line of a minisign .pub file (the comment line
// before it may come too).
SignatureCheck CheckSignature(const QString& filePath, const QString& signaturePath, const QString& publicKey,
                              const BetweenPieces& betweenPieces = {});

// Valid, NoKey or BadKey: whether the setting holds a key to check with.
SignatureCheck CheckPublicKey(const QString& publicKey);

// The release that an update description offers.
struct OfferedRelease {
    QString fileName;
    std::int32_t version = 0;
};
// The check above, and then the signed trusted comment must be exactly two
// tokens, separated by blanks or tabs, in either order: "file:" + the file
// name and "version:" + the version (any form that names the number, so
// "version:0x2" names 2). A token of another kind fails, so the words of a
// longer name can never pass as other tokens after a shorter one.
SignatureCheck CheckSignature(const QString& filePath, const QString& signaturePath, const QString& publicKey,
                              const OfferedRelease& release, const BetweenPieces& betweenPieces = {});

// A name that a "file:" token can name whole: no blank and no tab in it.
bool TokenCanName(const QString& fileName);

// One status line that says why a check failed.
QString SignatureCheckText(SignatureCheck result);
