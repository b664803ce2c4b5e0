' POST scores without a password: refused.
Sub CaseRequest()
    AskScores "  "
End Sub

Sub CaseChecks()
    HostCheck "refused", HostShows("The password is not correct.")
    HostCheck "no results", Not HostShows("<table")
End Sub
