' POST while another process holds the results file open: the page is refused the file, tries
' again once the other lets go, and records the result.
Sub CaseRequest()
    HostRefusalMarker = "refused"
    SubmitExam "Hal", "A", "C", "ABD"
End Sub

Sub CaseChecks()
    HostCheck "refused the file at first", HostOpenRefusals >= 1
    HostCheck "score", HostShows("Your score: 3 of 3 correct (100.0%).")
    HostCheck "recorded", Not HostShows("could not be recorded")
    HostCheck "one row written", HostWrites = 1
    HostCheck "lock released", Application.Balanced
End Sub
