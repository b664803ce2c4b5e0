' POST from a page of an earlier exam under the same file name: not graded against the new one.
Sub CaseRequest()
    SubmitExam "Dee", "A", "C", "ABD"
    HostField "exam_id", "1/1/26*8:00:00*AM123456"
End Sub

Sub CaseChecks()
    HostCheck "tells the exam changed", HostShows("This exam has changed since you opened it.")
    HostCheck "no score", Not HostShows("Your score")
    HostCheck "nothing written", HostWrites = 0
End Sub
