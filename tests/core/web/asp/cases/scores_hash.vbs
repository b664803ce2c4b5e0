' POST scores with the stored hash itself typed in: refused.
Sub CaseRequest()
    AskScores HostStoredPassword
End Sub

Sub CaseChecks()
    HostCheck "refused", HostShows("The password is not correct.")
    HostCheck "no results", Not HostShows("<table")
End Sub
