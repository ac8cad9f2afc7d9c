#pragma once
// Checks that a downloaded program comes from the update's publisher: a
// detached signature in minisign's format (FileName + ".minisig"), made
// with the publisher's key by `minisign -S`, checked here with libsodium.
// Only the prehashed form that minisign writes by default ("ED": Ed25519
// over the BLAKE2b-512 hash of the file) is taken; the signature over the
// trusted comment must hold as well.

#include <QString>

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
};

// publicKey: the base64 line of a minisign .pub file (the comment line
// before it may come too).
SignatureCheck CheckSignature(const QString& filePath, const QString& signaturePath, const QString& publicKey);

// One status line that says why a check failed.
QString SignatureCheckText(SignatureCheck result);
