' POST on the exam of 120 questions, answer B each, all right but the last.
Sub CaseRequest()
    Dim i
    HostPost
    HostField "exam_mode", "grade"
    HostField "exam_id", HostExamId
    HostField "exam_name", "Max"
    For i = 0 To 118
        HostField "q" & i, "B"
    Next
    HostField "q119", "A"
End Sub

Sub CaseChecks()
    HostCheck "score", HostShows("Your score: 119 of 120 correct (99.2%).")
    HostCheck "the last missed", HostShows("Questions answered incorrectly: 120</p>")
    HostCheck "one row written", HostWrites = 1
End Sub
