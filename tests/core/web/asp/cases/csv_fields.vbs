' The results file's fields: CaseValues(k) is written as CaseFields(k), and the scores view reads
' the field back as the value (the quotes taken off and doubled quotes made single as a reader of
' the file does).
Sub CaseRequest()
    HostGet ""
End Sub

Sub CaseChecks()
    Dim k, field, inner
    For k = 0 To UBound(CaseValues)
        field = ExamCsvField(CaseValues(k))
        HostCheck "field " & k & " written", field = CaseFields(k)
        inner = Replace(Mid(field, 2, Len(field) - 2), """""", """")
        HostCheck "field " & k & " read back", ExamFieldValue(inner) = CaseValues(k)
    Next
End Sub
