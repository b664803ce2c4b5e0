' The engine's SHA-256 against known digests (FIPS 180-2 examples, block edges, UTF-8).
Sub CaseRequest()
    HostGet ""
End Sub

Sub Digest(label, text, expected)
    HostCheck label, ExamSha256Hex(text) = expected
End Sub

Sub CaseChecks()
    Digest "empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"
    Digest "abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"
    Digest "448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", _
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"
    Digest "55 bytes", String(55, "a"), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"
    Digest "56 bytes", String(56, "a"), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"
    Digest "64 bytes", String(64, "a"), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"
    Digest "1000 bytes", String(1000, "a"), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"
    Digest "e acute as UTF-8", Chr(233), "4a99557e4033c3539de2eb65472017cad5f9557f7a0625a09f1c3f6e2ba69c4c"
    Digest "two-byte letters", "caf" & Chr(233) & " " & Chr(252), _
        "791be8e48ca7439232dac346a148419638cf53491c876833cfab4c8f47b72aa8"
    Digest "salt and password", "4000000080000000c000000020000000secret", _
        "524521fc67ef13f43a3c1078a246c56e7e9b434c3d8071a04158fddd7d0088d1"
End Sub
