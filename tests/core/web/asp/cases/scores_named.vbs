' POST scores with the right password after submissions by the students in CaseNames: each is
' listed as typed, without the mark the results file gives names a spreadsheet would run.
Sub CaseRequest()
    AskScores "secret"
End Sub

Sub CaseChecks()
    Dim k
    For k = 0 To UBound(CaseNames)
        HostCheck "listed as typed: " & CaseNames(k), HostShows("<td>" & Server.HTMLEncode(CaseNames(k)) & "</td><td>3</td>")
    Next
    HostCheck "every row", HostTimesShown("<tr><td>") = UBound(CaseNames) + 1
End Sub
